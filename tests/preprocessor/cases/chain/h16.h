/*
 * Guarded link that declares v16 after everything h17.h brings in.
 */
#ifndef H16
#define H16
#include "h17.h"
int v16;
#endif
