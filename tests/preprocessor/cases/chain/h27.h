/*
 * Guarded link that declares v27 after everything h28.h brings in.
 */
#ifndef H27
#define H27
#include "h28.h"
int v27;
#endif
