/* sizes.c in the tiny configuration (options in sizes_tiny.opts). */
#include "sizes.c"
