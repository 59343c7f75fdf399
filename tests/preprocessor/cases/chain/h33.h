/*
 * Guarded link that declares v33 after everything h34.h brings in.
 */
#ifndef H33
#define H33
#include "h34.h"
int v33;
#endif
