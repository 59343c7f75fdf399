/* call_nested_args.c with no argument in the accumulator (options in call_nested_args_noacc.opts). */
#include "call_nested_args.c"
