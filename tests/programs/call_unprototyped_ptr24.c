/* call_unprototyped.c with 3-byte far pointers (options in call_unprototyped_ptr24.opts). */
#include "call_unprototyped.c"
