/* The counting loops again under a small unroll limit (70): many are
   unrolled partially with factors of 2 to 4, with and without remainder. */
#include "loop_unroll_counts.c"
