/* The volatile-read timings with the short call model (jsr/rts). */
#include "vol_reads.c"
