/*
 * Guarded link that declares v38 after everything h39.h brings in.
 */
#ifndef H38
#define H38
#include "h39.h"
int v38;
#endif
