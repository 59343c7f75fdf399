/* libc_printf.c with the options in libc_printf_huge_ptr24.opts. */
#include "libc_printf.c"
