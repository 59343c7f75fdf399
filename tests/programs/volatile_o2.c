/* volatile.c with the optimizer at level 2 (options in volatile_o2.opts). */
#include "volatile.c"
