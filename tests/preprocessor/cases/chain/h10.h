/*
 * Guarded link that declares v10 after everything h11.h brings in.
 */
#ifndef H10
#define H10
#include "h11.h"
int v10;
#endif
