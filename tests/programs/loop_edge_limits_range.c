/* loop_edge_limits.c with -range-opt (options in loop_edge_limits_range.opts). */
#include "loop_edge_limits.c"
