/* loop_edge_nested.c with -size -range-opt (options in loop_edge_nested_size.opts). */
#include "loop_edge_nested.c"
