/* compound_literals.c with the optimizer at level 2 (options in compound_literals_o2.opts). */
#include "compound_literals.c"
