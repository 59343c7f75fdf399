/* bignum.c without the a/x register pair (options in bignum_norax.opts). */
#include "bignum.c"
