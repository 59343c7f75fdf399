/* call_nested_args.c with the tiny memory model (options in call_nested_args_tiny.opts). */
#include "call_nested_args.c"
