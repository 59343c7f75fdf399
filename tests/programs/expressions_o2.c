/* expressions.c with the optimizer at level 2 (options in expressions_o2.opts). */
#include "expressions.c"
