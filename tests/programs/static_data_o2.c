/* static_data.c with the optimizer at level 2 (options in static_data_o2.opts). */
#include "static_data.c"
