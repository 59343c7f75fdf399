/*
 * Guarded link that declares v21 after everything h22.h brings in.
 */
#ifndef H21
#define H21
#include "h22.h"
int v21;
#endif
