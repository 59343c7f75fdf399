/* loop_edge_steps.c with -range-opt (options in loop_edge_steps_range.opts). */
#include "loop_edge_steps.c"
