/* const_tables.c with no static object placed near (options in const_tables_far.opts). */
#include "const_tables.c"
