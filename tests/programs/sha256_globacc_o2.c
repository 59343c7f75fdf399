/* sha256.c with the accumulator available to the register allocator, optimized (options in sha256_globacc_o2.opts). */
#include "sha256.c"
