/* loop_edge_trap_hoist.c with -unroll-all (options in loop_edge_trap_hoist_unroll_all.opts). */
#include "loop_edge_trap_hoist.c"
