/* fp_printf.c with msfp4 and ieee (the format stays IEEE). */
#include "fp_printf.c"
