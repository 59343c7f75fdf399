/* float_math.c with IEEE single and double precision (options in float_math_ieee.opts). */
#include "float_math.c"
