/* loop_edge_huge.c with -mhuge -range-opt (options in loop_edge_huge_range.opts). */
#include "loop_edge_huge.c"
