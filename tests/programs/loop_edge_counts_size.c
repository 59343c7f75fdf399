/* loop_edge_counts.c with -size (options in loop_edge_counts_size.opts). */
#include "loop_edge_counts.c"
