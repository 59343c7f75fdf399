/* loop_edge_arrays.c with -unroll-all (options in loop_edge_arrays_unroll_all.opts). */
#include "loop_edge_arrays.c"
