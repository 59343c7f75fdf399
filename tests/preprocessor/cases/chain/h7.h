/*
 * Guarded link that declares v7 after everything h8.h brings in.
 */
#ifndef H7
#define H7
#include "h8.h"
int v7;
#endif
