/* call_nested_args.c with -msfp4 -oldfp. */
#include "call_nested_args.c"
