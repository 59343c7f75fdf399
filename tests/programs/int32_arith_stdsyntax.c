/* int32_arith.c with uninitialized space written as space (options in int32_arith_stdsyntax.opts). */
#include "int32_arith.c"
