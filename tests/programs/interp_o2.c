/* interp.c with the optimizer at level 2 (options in interp_o2.opts). */
#include "interp.c"
