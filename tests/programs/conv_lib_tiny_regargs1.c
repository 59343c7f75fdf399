/* The C library under kd -mtiny -reg-args=1. */
#include "conv/libcalls.h"
