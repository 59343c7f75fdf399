/* sizes.c in the ptr24 configuration (options in sizes_ptr24.opts). */
#include "sizes.c"
