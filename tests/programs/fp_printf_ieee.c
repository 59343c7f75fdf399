/* fp_printf.c with -ieee. */
#include "fp_printf.c"
