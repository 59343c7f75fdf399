/* libc_on_target.c with the options in libc_on_target_ieee_oldfp.opts. */
#include "libc_on_target.c"
