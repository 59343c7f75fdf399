#include "expr_format_sizes_tiny.c"
