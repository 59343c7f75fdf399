/* manyargs.c with up to four further 16-bit arguments in zero-page registers (options in manyargs_regargs.opts). */
#include "manyargs.c"
