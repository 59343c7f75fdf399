/* muldiv_check.c with the multiply/divide unit for 8- and 16-bit operations and 32-bit products (options in muldiv_check_snes.opts). */
#include "muldiv_check.c"
