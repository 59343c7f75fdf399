/* call_nested_args.c with 16-bit arguments after the first in r0-r2 (options in call_nested_args_regargs.opts). */
#include "call_nested_args.c"
