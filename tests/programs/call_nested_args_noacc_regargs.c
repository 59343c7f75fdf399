/* call_nested_args.c with 16-bit arguments in r0-r3, none in the accumulator (options in call_nested_args_noacc_regargs.opts). */
#include "call_nested_args.c"
