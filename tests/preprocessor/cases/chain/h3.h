/*
 * Guarded link that declares v3 after everything h4.h brings in.
 */
#ifndef H3
#define H3
#include "h4.h"
int v3;
#endif
