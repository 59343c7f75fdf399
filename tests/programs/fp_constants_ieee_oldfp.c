/* fp_constants.c with -ieee -oldfp. */
#include "fp_constants.c"
