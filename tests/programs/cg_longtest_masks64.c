/* The mask tests of cg_longtest_masks.c for unsigned long long values. */
#define LONG_LONG 1
#include "cg_longtest_masks.c"
