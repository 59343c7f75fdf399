/*
 * Guarded link that declares v17 after everything h18.h brings in.
 */
#ifndef H17
#define H17
#include "h18.h"
int v17;
#endif
