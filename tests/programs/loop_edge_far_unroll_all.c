/* loop_edge_far.c with -unroll-all (options in loop_edge_far_unroll_all.opts). */
#include "loop_edge_far.c"
