/* text.c in the tiny model with the optimizer: when main gets its variables in registers
   the letter counts stay 0 and main returns to $000001 (passes with -disable=4096;
   each half of main passes on its own). */
#include "../text.c"
