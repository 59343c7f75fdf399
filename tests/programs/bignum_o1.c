/* bignum.c with the optimizer at level 1 (options in bignum_o1.opts). */
#include "bignum.c"
