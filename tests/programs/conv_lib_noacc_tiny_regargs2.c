/* The C library under kd -no-acc-parm -mtiny -reg-args=2. */
#include "conv/libcalls.h"
