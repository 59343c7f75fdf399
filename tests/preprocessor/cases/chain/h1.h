/*
 * Guarded link that declares v1 after everything h2.h brings in.
 */
#ifndef H1
#define H1
#include "h2.h"
int v1;
#endif
