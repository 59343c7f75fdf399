/* softfloat.c with the stack-based floating-point calling convention (options in softfloat_oldfp.opts). */
#include "softfloat.c"
