/* varargs.c in the tiny model, with 2-byte pointers in the argument list (options in varargs_tiny.opts). */
#include "varargs.c"
