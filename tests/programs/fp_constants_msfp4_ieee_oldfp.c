/* fp_constants.c with -msfp4 -ieee -oldfp. */
#include "fp_constants.c"
