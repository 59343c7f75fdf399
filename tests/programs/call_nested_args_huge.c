/* call_nested_args.c with the huge memory model (options in call_nested_args_huge.opts). */
#include "call_nested_args.c"
