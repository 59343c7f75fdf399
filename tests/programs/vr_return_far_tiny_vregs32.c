/* diff_address_compare.c in the tiny model with every zero-page register but r28-r31 kept
   by the callee: the return value read from a far stack slot through a borrowed register
   survives the register coming back. */
#include "diff_address_compare.c"
