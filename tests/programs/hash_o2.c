/* hash.c with the optimizer at level 2 (options in hash_o2.opts). */
#include "hash.c"
