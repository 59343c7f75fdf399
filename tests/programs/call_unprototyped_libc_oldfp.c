/* call_unprototyped_libc.c with floating arguments on the stack (options in call_unprototyped_libc_oldfp.opts). */
#include "call_unprototyped_libc.c"
