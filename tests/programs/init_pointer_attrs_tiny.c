/* The pointer attribute program in the tiny memory model. */
#include "init_pointer_attrs.c"
