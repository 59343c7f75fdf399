/* const_tables.c with const objects in the data sections (options in const_tables_data.opts). */
#include "const_tables.c"
