/* call_bitfield_steps.c with the tiny memory model with jsr/rts calls (options in call_bitfield_steps_tiny_sc.opts). */
#include "call_bitfield_steps.c"
