/* The C library under kd -no-acc-parm -mhuge -sc -ptr24. */
#include "conv/libcalls.h"
