/* call_nested_args.c with jsr/rts calls (options in call_nested_args_sc.opts). */
#include "call_nested_args.c"
