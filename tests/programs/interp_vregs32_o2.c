/* interp.c with only the private zero-page registers scratch, optimized (options in interp_vregs32_o2.opts). */
#include "interp.c"
