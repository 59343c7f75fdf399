/* The stack-edge cases with other pointer sizes. */
#include "cg_fix_stack_reach.c"
