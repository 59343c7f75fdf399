/* structs.c with arguments removed right after every call (options in structs_nodelay.opts). */
#include "structs.c"
