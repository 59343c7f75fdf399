#include "expr_format_sizes.h"
