/* call_unprototyped.c with floating arguments on the stack (options in call_unprototyped_oldfp.opts). */
#include "call_unprototyped.c"
