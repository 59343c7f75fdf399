/*
 * Guarded link that declares v26 after everything h27.h brings in.
 */
#ifndef H26
#define H26
#include "h27.h"
int v26;
#endif
