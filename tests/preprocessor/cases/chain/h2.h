/*
 * Guarded link that declares v2 after everything h3.h brings in.
 */
#ifndef H2
#define H2
#include "h3.h"
int v2;
#endif
