/* call_unprototyped.c with IEEE doubles and floating arguments on the stack (options in call_unprototyped_ieee_oldfp.opts). */
#include "call_unprototyped.c"
