/* call_unprototyped.c with no argument in the accumulator (options in call_unprototyped_noacc.opts). */
#include "call_unprototyped.c"
