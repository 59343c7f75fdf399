/*
 * Guarded link that declares v4 after everything h5.h brings in.
 */
#ifndef H4
#define H4
#include "h5.h"
int v4;
#endif
