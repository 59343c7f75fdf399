/* call_unprototyped.c with the huge memory model (options in call_unprototyped_huge.opts). */
#include "call_unprototyped.c"
