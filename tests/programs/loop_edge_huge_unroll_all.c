/* loop_edge_huge.c with -mhuge -unroll-all (options in loop_edge_huge_unroll_all.opts). */
#include "loop_edge_huge.c"
