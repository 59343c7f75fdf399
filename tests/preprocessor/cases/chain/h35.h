/*
 * Guarded link that declares v35 after everything h36.h brings in.
 */
#ifndef H35
#define H35
#include "h36.h"
int v35;
#endif
