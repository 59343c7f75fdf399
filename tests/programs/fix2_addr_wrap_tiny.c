/* The same folded indexes in the tiny model, where addresses are 16 bits. */
#include "fix2_addr_wrap.c"
