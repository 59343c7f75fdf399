/* The C library under kd -no-acc-parm. */
#include "conv/libcalls.h"
