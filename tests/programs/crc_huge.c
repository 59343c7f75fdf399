/* crc.c in the huge model (options in crc_huge.opts). */
#include "crc.c"
