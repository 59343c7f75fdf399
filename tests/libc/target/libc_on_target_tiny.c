/* libc_on_target.c with the options in libc_on_target_tiny.opts. */
#include "libc_on_target.c"
