/* loop_edge_arrays.c with -size (options in loop_edge_arrays_size.opts). */
#include "loop_edge_arrays.c"
