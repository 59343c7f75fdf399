/* fp_constants.c with -oldfp. */
#include "fp_constants.c"
