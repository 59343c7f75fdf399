/* softfloat.c with IEEE single and double precision (options in softfloat_ieee.opts). */
#include "softfloat.c"
