/* loop_edge_arrays.c with -range-opt (options in loop_edge_arrays_range.opts). */
#include "loop_edge_arrays.c"
