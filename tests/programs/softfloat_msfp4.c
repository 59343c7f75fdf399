/* softfloat.c in the 4-byte Microsoft floating format (options in softfloat_msfp4.opts). */
#include "softfloat.c"
