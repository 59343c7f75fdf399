/* The run-time counts again with factors of 2 and 4. */
#include "loop_unroll_runtime.c"
