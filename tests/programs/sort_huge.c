/* sort.c in the huge model, with huge pointers and a 32-bit size_t (options in sort_huge.opts). */
#include "sort.c"
