/* call_unprototyped_libc.c with the 4-byte Microsoft floating format (options in call_unprototyped_libc_msfp4.opts). */
#include "call_unprototyped_libc.c"
