/*
 * Guarded link that declares v30 after everything h31.h brings in.
 */
#ifndef H30
#define H30
#include "h31.h"
int v30;
#endif
