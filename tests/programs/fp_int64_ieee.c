/* fp_int64.c with -ieee. */
#include "fp_int64.c"
