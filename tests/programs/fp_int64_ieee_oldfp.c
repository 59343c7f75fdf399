/* fp_int64.c with -ieee -oldfp. */
#include "fp_int64.c"
