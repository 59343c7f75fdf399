/* sha256.c with the optimizer at level 2 (options in sha256_o2.opts). */
#include "sha256.c"
