/*
 * Guarded link that declares v8 after everything h9.h brings in.
 */
#ifndef H8
#define H8
#include "h9.h"
int v8;
#endif
