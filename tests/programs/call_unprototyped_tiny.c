/* call_unprototyped.c with the tiny memory model (options in call_unprototyped_tiny.opts). */
#include "call_unprototyped.c"
