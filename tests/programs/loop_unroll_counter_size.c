/* The counter-only loops under -size: nothing is unrolled, the loops only
   count down to zero. */
#include "loop_unroll_counter.c"
