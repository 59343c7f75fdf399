/* crc.c without the peephole and addressing-mode passes (options in crc_nopeephole.opts). */
#include "crc.c"
