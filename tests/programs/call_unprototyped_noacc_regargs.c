/* call_unprototyped.c with 16-bit arguments in r0-r3, none in the accumulator (options in call_unprototyped_noacc_regargs.opts). */
#include "call_unprototyped.c"
