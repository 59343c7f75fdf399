/* unions.c with the optimizer at level 2 (options in unions_o2.opts). */
#include "unions.c"
