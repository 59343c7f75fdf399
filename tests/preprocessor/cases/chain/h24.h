/*
 * Guarded link that declares v24 after everything h25.h brings in.
 */
#ifndef H24
#define H24
#include "h25.h"
int v24;
#endif
