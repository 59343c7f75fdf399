/* call_arrival_registers.c with the huge memory model (options in call_arrival_registers_huge.opts). */
#include "call_arrival_registers.c"
