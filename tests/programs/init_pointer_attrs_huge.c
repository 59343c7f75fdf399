/* The pointer attribute program in the huge memory model. */
#include "init_pointer_attrs.c"
