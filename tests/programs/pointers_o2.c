/* pointers.c with the optimizer at level 2 (options in pointers_o2.opts). */
#include "pointers.c"
