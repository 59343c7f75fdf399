/* The C library under kd -no-acc-parm -mtiny. */
#include "conv/libcalls.h"
