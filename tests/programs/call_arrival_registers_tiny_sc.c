/* call_arrival_registers.c with the tiny memory model with jsr/rts calls (options in call_arrival_registers_tiny_sc.opts). */
#include "call_arrival_registers.c"
