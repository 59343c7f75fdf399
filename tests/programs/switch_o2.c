/* switch.c with the optimizer at level 2 (options in switch_o2.opts). */
#include "switch.c"
