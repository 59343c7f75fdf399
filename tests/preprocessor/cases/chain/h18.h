/*
 * Guarded link that declares v18 after everything h19.h brings in.
 */
#ifndef H18
#define H18
#include "h19.h"
int v18;
#endif
