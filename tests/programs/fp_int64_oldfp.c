/* fp_int64.c with -oldfp. */
#include "fp_int64.c"
