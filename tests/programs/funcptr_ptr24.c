/* funcptr.c with 3-byte function pointers (options in funcptr_ptr24.opts). */
#include "funcptr.c"
