/*
 * Guarded link that declares v22 after everything h23.h brings in.
 */
#ifndef H22
#define H22
#include "h23.h"
int v22;
#endif
