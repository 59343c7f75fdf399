/*
 * Guarded link that declares v28 after everything h29.h brings in.
 */
#ifndef H28
#define H28
#include "h29.h"
int v28;
#endif
