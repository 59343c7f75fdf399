/* fp_constants.c with -msfp4 -ieee. */
#include "fp_constants.c"
