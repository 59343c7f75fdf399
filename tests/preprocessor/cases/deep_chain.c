/*
 * Walks 40 nested headers; the guards empty the second inclusion.
 */
#include "chain/h0.h"
#include "chain/h0.h"
int top = DEPTH;
