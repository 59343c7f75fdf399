/* call_unprototyped.c with jsr/rts calls (options in call_unprototyped_sc.opts). */
#include "call_unprototyped.c"
