/* loop_edge_counts.c with -unroll-all -unroll-size=16 (options in loop_edge_counts_unroll_small.opts). */
#include "loop_edge_counts.c"
