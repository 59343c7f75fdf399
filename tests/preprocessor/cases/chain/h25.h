/*
 * Guarded link that declares v25 after everything h26.h brings in.
 */
#ifndef H25
#define H25
#include "h26.h"
int v25;
#endif
