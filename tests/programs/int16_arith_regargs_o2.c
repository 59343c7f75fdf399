/* int16_arith.c with three further 16-bit arguments in zero-page registers, optimized (options in int16_arith_regargs_o2.opts). */
#include "int16_arith.c"
