/* manyargs.c with the optimizer at level 2 (options in manyargs_o2.opts). */
#include "manyargs.c"
