/* loop_edge_arrays.c with -unroll-all -unroll-size=24 (options in loop_edge_arrays_unroll_small.opts). */
#include "loop_edge_arrays.c"
