/* The C library under kd without convention options (the reference for the conv_lib programs). */
#include "conv/libcalls.h"
