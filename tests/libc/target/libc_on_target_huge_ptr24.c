/* libc_on_target.c with the options in libc_on_target_huge_ptr24.opts. */
#include "libc_on_target.c"
