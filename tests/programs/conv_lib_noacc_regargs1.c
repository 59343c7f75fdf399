/* The C library under kd -no-acc-parm -reg-args=1. */
#include "conv/libcalls.h"
