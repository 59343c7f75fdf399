/* call_bitfield_steps.c with the huge memory model (options in call_bitfield_steps_huge.opts). */
#include "call_bitfield_steps.c"
