/* fp_printf.c with -ieee -oldfp. */
#include "fp_printf.c"
