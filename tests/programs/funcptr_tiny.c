/* funcptr.c in the tiny model, with 4-byte function pointers beside 2-byte data pointers (options in funcptr_tiny.opts). */
#include "funcptr.c"
