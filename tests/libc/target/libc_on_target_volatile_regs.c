/* libc_on_target.c with the options in libc_on_target_volatile_regs.opts. */
#include "libc_on_target.c"
