/* loop_edge_steps.c with -unroll-all (options in loop_edge_steps_unroll_all.opts). */
#include "loop_edge_steps.c"
