/* static_data.c with const objects never placed near (options in static_data_nonearconst.opts). */
#include "static_data.c"
