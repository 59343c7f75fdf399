/* libc_on_target.c with the options in libc_on_target_msfp4.opts. */
#include "libc_on_target.c"
