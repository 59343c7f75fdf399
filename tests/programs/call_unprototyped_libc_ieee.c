/* call_unprototyped_libc.c with IEEE doubles in register pairs (options in call_unprototyped_libc_ieee.opts). */
#include "call_unprototyped_libc.c"
