/*
 * Guarded link that declares v6 after everything h7.h brings in.
 */
#ifndef H6
#define H6
#include "h7.h"
int v6;
#endif
