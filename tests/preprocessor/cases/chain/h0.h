/*
 * Guarded link that declares v0 after everything h1.h brings in.
 */
#ifndef H0
#define H0
#include "h1.h"
int v0;
#endif
