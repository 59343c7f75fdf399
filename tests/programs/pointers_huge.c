/* pointers.c in the huge model, with 32-bit pointer differences and size_t (options in pointers_huge.opts). */
#include "pointers.c"
