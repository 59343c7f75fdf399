/* fp_constants.c with -ieee. */
#include "fp_constants.c"
