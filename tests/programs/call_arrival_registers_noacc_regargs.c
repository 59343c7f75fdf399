/* call_arrival_registers.c with 16-bit arguments in r0-r3, none in the accumulator (options in call_arrival_registers_noacc_regargs.opts). */
#include "call_arrival_registers.c"
