/* libc_stdlib.c with the options in libc_stdlib_tiny_sc.opts. */
#include "libc_stdlib.c"
