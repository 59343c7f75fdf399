/*
 * Guarded link that declares v36 after everything h37.h brings in.
 */
#ifndef H36
#define H36
#include "h37.h"
int v36;
#endif
