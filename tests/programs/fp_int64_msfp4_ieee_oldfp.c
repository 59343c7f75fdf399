/* fp_int64.c with -msfp4 -ieee -oldfp. */
#include "fp_int64.c"
