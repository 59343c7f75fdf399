/* call_unprototyped_libc.c with jsr/rts calls (options in call_unprototyped_libc_sc.opts). */
#include "call_unprototyped_libc.c"
