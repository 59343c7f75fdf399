/* call_unprototyped.c with IEEE doubles in register pairs (options in call_unprototyped_ieee.opts). */
#include "call_unprototyped.c"
