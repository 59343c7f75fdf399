/* loop_edge_counts.c with -unroll-all (options in loop_edge_counts_unroll_all.opts). */
#include "loop_edge_counts.c"
