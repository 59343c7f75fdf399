/* loop_edge_huge.c with -mhuge -ptr24 -unroll-size=64 (options in loop_edge_huge_ptr24.opts). */
#include "loop_edge_huge.c"
