/* sort.c in the tiny model, with 2-byte pointers (options in sort_tiny.opts). */
#include "sort.c"
