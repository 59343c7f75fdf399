/* structs.c with the optimizer at level 2 (options in structs_o2.opts). */
#include "structs.c"
