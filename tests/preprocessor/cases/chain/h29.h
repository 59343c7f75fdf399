/*
 * Guarded link that declares v29 after everything h30.h brings in.
 */
#ifndef H29
#define H29
#include "h30.h"
int v29;
#endif
