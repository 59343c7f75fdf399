/* The huge-model loops of loop_ind_banks.c with counters shortened where
   their values fit. */
#include "loop_ind_banks.c"
