/* libc_jump.c with the options in libc_jump_sc.opts. */
#include "libc_jump.c"
