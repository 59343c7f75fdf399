/* call_unprototyped.c with -msfp4 -oldfp. */
#include "call_unprototyped.c"
