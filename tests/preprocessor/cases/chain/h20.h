/*
 * Guarded link that declares v20 after everything h21.h brings in.
 */
#ifndef H20
#define H20
#include "h21.h"
int v20;
#endif
