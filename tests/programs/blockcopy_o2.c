/* blockcopy.c with the optimizer at level 2 (options in blockcopy_o2.opts). */
#include "blockcopy.c"
