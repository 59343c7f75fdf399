/*
 * Guarded link that declares v37 after everything h38.h brings in.
 */
#ifndef H37
#define H37
#include "h38.h"
int v37;
#endif
