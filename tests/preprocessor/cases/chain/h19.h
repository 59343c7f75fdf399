/*
 * Guarded link that declares v19 after everything h20.h brings in.
 */
#ifndef H19
#define H19
#include "h20.h"
int v19;
#endif
