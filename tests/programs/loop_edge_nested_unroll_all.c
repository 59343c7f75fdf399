/* loop_edge_nested.c with -unroll-all (options in loop_edge_nested_unroll_all.opts). */
#include "loop_edge_nested.c"
