/* linkedlist.c with the optimizer at level 2 (options in linkedlist_o2.opts). */
#include "linkedlist.c"
