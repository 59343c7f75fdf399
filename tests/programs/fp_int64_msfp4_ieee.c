/* fp_int64.c with -msfp4 -ieee. */
#include "fp_int64.c"
