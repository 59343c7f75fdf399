/* control.c with every optimization, unrolling and inlining included (options in control_o4.opts). */
#include "control.c"
