/* call_nested_args.c with the 4-byte Microsoft floating format (options in call_nested_args_msfp4.opts). */
#include "call_nested_args.c"
