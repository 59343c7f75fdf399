/*
 * Guarded link that declares v11 after everything h12.h brings in.
 */
#ifndef H11
#define H11
#include "h12.h"
int v11;
#endif
