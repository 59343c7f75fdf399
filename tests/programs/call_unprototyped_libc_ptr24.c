/* call_unprototyped_libc.c with 3-byte far pointers (options in call_unprototyped_libc_ptr24.opts). */
#include "call_unprototyped_libc.c"
