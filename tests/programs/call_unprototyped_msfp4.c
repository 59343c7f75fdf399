/* call_unprototyped.c with the 4-byte Microsoft floating format (options in call_unprototyped_msfp4.opts). */
#include "call_unprototyped.c"
