/* loop_edge_exits.c with -unroll-all -unroll-size=400 (options in loop_edge_exits_unroll_all.opts). */
#include "loop_edge_exits.c"
