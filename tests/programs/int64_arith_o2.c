/* int64_arith.c with the optimizer at level 2 (options in int64_arith_o2.opts). */
#include "int64_arith.c"
