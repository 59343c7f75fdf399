/* fp_printf.c with -msfp4. */
#include "fp_printf.c"
