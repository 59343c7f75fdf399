/* recursion.c with jsr/rts calls instead of jsl/rtl (options in recursion_sc.opts). */
#include "recursion.c"
