/*
 * Guarded link that declares v32 after everything h33.h brings in.
 */
#ifndef H32
#define H32
#include "h33.h"
int v32;
#endif
