/* libc_printf.c with the options in libc_printf_tiny.opts. */
#include "libc_printf.c"
