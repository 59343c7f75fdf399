/* fp_constants.c with -msfp4. */
#include "fp_constants.c"
