/*
 * Guarded link that declares v15 after everything h16.h brings in.
 */
#ifndef H15
#define H15
#include "h16.h"
int v15;
#endif
