/* fp_constants.c with -msfp4 -oldfp. */
#include "fp_constants.c"
