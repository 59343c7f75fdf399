/* float_math.c in the tiny model with near static data in the direct page (options in float_math_tiny_iigs.opts). */
#include "float_math.c"
