/* loop_edge_counts.c with -range-opt (options in loop_edge_counts_range.opts). */
#include "loop_edge_counts.c"
