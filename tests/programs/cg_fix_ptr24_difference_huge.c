/* The 3-byte pointer differences in the huge model, across banks. */
#include "cg_fix_ptr24_difference.c"
