/* cg_bigframe.c in the tiny model. */
#include "cg_bigframe.c"
