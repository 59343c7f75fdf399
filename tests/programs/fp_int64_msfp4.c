/* fp_int64.c with -msfp4. */
#include "fp_int64.c"
