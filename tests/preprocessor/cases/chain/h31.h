/*
 * Guarded link that declares v31 after everything h32.h brings in.
 */
#ifndef H31
#define H31
#include "h32.h"
int v31;
#endif
