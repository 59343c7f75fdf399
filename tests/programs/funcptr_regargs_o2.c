/* funcptr.c with three further 16-bit arguments in zero-page registers, optimized (options in funcptr_regargs_o2.opts). */
#include "funcptr.c"
