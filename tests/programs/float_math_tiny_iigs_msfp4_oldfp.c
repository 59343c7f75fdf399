/* float_math_tiny_iigs.c with -msfp4 -oldfp. */
#include "float_math_tiny_iigs.c"
