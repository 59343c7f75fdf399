/*
 * Guarded link that declares v9 after everything h10.h brings in.
 */
#ifndef H9
#define H9
#include "h10.h"
int v9;
#endif
