/* interp.c with every zero-page register scratch (options in interp_vregs0.opts). */
#include "interp.c"
