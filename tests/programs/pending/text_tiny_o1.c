/* text.c in the tiny model with the optimizer: crashes (brk at $000001) when main gets
   its variables in registers (passes with -disable=4096, and each half of main passes). */
#include "../text.c"
