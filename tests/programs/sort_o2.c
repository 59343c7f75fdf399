/* sort.c with the optimizer at level 2 (options in sort_o2.opts). */
#include "sort.c"
