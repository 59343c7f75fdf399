/* matrix.c with every optimization, unrolling and inlining included (options in matrix_o4.opts). */
#include "matrix.c"
