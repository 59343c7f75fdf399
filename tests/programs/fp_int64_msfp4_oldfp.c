/* fp_int64.c with -msfp4 -oldfp. */
#include "fp_int64.c"
