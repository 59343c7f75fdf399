/* libc_stdlib.c with the options in libc_stdlib_huge.opts. */
#include "libc_stdlib.c"
