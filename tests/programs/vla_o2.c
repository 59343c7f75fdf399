/* vla.c with the optimizer at level 2 (options in vla_o2.opts). */
#include "vla.c"
