/* enums.c with the optimizer at level 2 (options in enums_o2.opts). */
#include "enums.c"
