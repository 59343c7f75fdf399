/* loop_edge_far.c with -range-opt -size (options in loop_edge_far_range.opts). */
#include "loop_edge_far.c"
