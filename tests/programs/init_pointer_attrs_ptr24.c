/* The pointer attribute program with 3-byte far and huge pointers. */
#include "init_pointer_attrs.c"
