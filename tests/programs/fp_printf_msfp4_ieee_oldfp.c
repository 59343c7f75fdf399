/* fp_printf.c with msfp4, ieee and oldfp. */
#include "fp_printf.c"
