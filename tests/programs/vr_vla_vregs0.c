/* The variable-length array programs with every zero-page register scratch. */
#include "vla.c"
