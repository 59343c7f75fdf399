#include "std_headers.c"
