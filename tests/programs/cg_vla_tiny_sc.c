/* cg_vla.c in the tiny model with short calls. */
#include "cg_vla.c"
