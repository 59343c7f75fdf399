/* The constants of regs_alloc_constvars with the accumulator allocatable. */
#include "regs_alloc_constvars.c"
