/* call_bitfield_steps.c with 16-bit arguments in r0-r3, none in the accumulator (options in call_bitfield_steps_noacc_regargs.opts). */
#include "call_bitfield_steps.c"
