/*
 * Guarded link that declares v23 after everything h24.h brings in.
 */
#ifndef H23
#define H23
#include "h24.h"
int v23;
#endif
