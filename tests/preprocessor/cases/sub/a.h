/* a guarded header that includes its neighbour */
#ifndef A_H
#define A_H
#include "c.h"
int a;
#endif
