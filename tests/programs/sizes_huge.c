/* sizes.c in the huge configuration (options in sizes_huge.opts). */
#include "sizes.c"
