/* fp_printf.c with -msfp4 -oldfp. */
#include "fp_printf.c"
