/* loop_edge_limits.c with -unroll-all (options in loop_edge_limits_unroll_all.opts). */
#include "loop_edge_limits.c"
