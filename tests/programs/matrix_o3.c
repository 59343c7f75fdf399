/* matrix.c with the optimizer at level 3 (options in matrix_o3.opts). */
#include "matrix.c"
