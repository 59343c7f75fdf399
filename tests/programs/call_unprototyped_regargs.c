/* call_unprototyped.c with 16-bit arguments after the first in r0-r2 (options in call_unprototyped_regargs.opts). */
#include "call_unprototyped.c"
