/* cg_compare.c with 3-byte pointers. */
#include "cg_compare.c"
