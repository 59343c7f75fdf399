/* The far-slot float comparisons in another float format. */
#include "cg_fix_float_cmp_far.c"
