/* Checks for the floating test programs: a failed check prints its name and is
   counted in `failures`; floating values are compared bit for bit, so no floating
   comparison is involved. */
#ifndef FLOAT_BITS_H
#define FLOAT_BITS_H

#include <stdint.h>

#include "print_helpers.h"

static int failures;

static void check(const char *what, int ok)
{
    if (!ok) {
        print_str("FAIL ");
        print_str(what);
        putchar('\n');
        failures++;
    }
}

static int same_float(float a, float b)
{
    union { float f; uint32_t u; } x, y;
    x.f = a;
    y.f = b;
    return x.u == y.u;
}

static int same_double(double a, double b)
{
    union { double d; unsigned char c[sizeof(double)]; } x, y;
    unsigned i;
    x.d = a;
    y.d = b;
    for (i = 0; i < sizeof(double); i++)
        if (x.c[i] != y.c[i])
            return 0;
    return 1;
}

#endif
