/* call_arrival_registers.c with 16-bit arguments after the first in r0-r3 (options in call_arrival_registers_regargs.opts). */
#include "call_arrival_registers.c"
