/* text.c in the tiny model with the optimizer: main's frame is large enough that an IC
   needs temporaries for both operands while the register allocation has taken nearly
   every register (the letter counts stayed 0 and main returned to $000001). */
#include "text.c"
