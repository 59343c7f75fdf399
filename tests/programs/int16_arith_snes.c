/* int16_arith.c with the multiply/divide unit for 8- and 16-bit operations (options in int16_arith_snes.opts). */
#include "int16_arith.c"
