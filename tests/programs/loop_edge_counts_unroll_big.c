/* loop_edge_counts.c with -unroll-size=2000 (options in loop_edge_counts_unroll_big.opts). */
#include "loop_edge_counts.c"
