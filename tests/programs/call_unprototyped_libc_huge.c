/* call_unprototyped_libc.c with the huge memory model (options in call_unprototyped_libc_huge.opts). */
#include "call_unprototyped_libc.c"
