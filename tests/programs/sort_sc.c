/* sort.c with jsr/rts calls instead of jsl/rtl (options in sort_sc.opts). */
#include "sort.c"
