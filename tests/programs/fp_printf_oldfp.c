/* fp_printf.c with -oldfp. */
#include "fp_printf.c"
