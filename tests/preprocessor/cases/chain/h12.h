/*
 * Guarded link that declares v12 after everything h13.h brings in.
 */
#ifndef H12
#define H12
#include "h13.h"
int v12;
#endif
