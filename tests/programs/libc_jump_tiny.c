/* libc_jump.c with the options in libc_jump_tiny.opts. */
#include "libc_jump.c"
