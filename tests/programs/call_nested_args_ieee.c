/* call_nested_args.c with IEEE doubles in register pairs (options in call_nested_args_ieee.opts). */
#include "call_nested_args.c"
