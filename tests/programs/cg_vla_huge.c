/* cg_vla.c in the huge model (options in cg_vla_huge.opts). */
#include "cg_vla.c"
