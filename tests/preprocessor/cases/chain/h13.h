/*
 * Guarded link that declares v13 after everything h14.h brings in.
 */
#ifndef H13
#define H13
#include "h14.h"
int v13;
#endif
