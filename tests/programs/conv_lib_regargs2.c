/* The C library under kd -reg-args=2. */
#include "conv/libcalls.h"
