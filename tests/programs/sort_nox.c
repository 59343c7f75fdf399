/* sort.c with register x kept out of register allocation (options in sort_nox.opts). */
#include "sort.c"
