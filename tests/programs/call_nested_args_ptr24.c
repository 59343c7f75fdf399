/* call_nested_args.c with 3-byte far pointers (options in call_nested_args_ptr24.opts). */
#include "call_nested_args.c"
