/* structs.c in the tiny model with jsr/rts calls (options in structs_tiny_sc.opts). */
#include "structs.c"
