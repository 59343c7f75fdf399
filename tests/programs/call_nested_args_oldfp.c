/* call_nested_args.c with floating arguments on the stack (options in call_nested_args_oldfp.opts). */
#include "call_nested_args.c"
