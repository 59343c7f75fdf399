/*
 * Guarded link that declares v14 after everything h15.h brings in.
 */
#ifndef H14
#define H14
#include "h15.h"
int v14;
#endif
