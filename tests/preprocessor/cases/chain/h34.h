/*
 * Guarded link that declares v34 after everything h35.h brings in.
 */
#ifndef H34
#define H34
#include "h35.h"
int v34;
#endif
