/* manyargs.c with every zero-page register but r28-r31 kept by the callee: a first
   argument waiting in A is saved in a register that must be pushed itself, and comes back
   before that register does. */
#include "manyargs.c"
