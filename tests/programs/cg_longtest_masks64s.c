/* The mask tests of cg_longtest_masks.c for long long values. */
#define LONG_LONG 2
#include "cg_longtest_masks.c"
