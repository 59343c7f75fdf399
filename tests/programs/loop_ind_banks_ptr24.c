/* The huge-model loops of loop_ind_banks.c with 24-bit pointers. */
#include "loop_ind_banks.c"
