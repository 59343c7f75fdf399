/* strings.c with 3-byte far pointers (options in strings_ptr24.opts). */
#include "strings.c"
