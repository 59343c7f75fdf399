/* bitfields.c with the optimizer at level 2 (options in bitfields_o2.opts). */
#include "bitfields.c"
