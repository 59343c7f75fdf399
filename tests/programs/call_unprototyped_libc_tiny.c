/* call_unprototyped_libc.c with the tiny memory model (options in call_unprototyped_libc_tiny.opts). */
#include "call_unprototyped_libc.c"
