/* int64_arith.c in the tiny model with every zero-page register but r28-r31 kept by the
   callee: a register borrowed to reach a far stack slot for a comparison comes back off
   the stack on the taken branch as well. */
#include "int64_arith.c"
