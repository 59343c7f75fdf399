/*
 * Guarded link that declares v5 after everything h6.h brings in.
 */
#ifndef H5
#define H5
#include "h6.h"
int v5;
#endif
