/* manyargs.c in the tiny model with every zero-page register but r28-r31 kept by the
   callee: an argument pushed from a stack slot beyond the reach of 8-bit offsets must not
   borrow a busy register, whose value would come back off the stack above the argument. */
#include "manyargs.c"
