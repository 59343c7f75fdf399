/* call_arrival_registers.c with IEEE doubles in register pairs (options in call_arrival_registers_ieee.opts). */
#include "call_arrival_registers.c"
