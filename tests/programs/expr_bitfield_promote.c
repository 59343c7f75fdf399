/* Unsigned bit-fields narrower than int promote to int: arithmetic on them is
   signed.  A field of int's full width (16 bits) stays unsigned int, and long
   fields keep their own type.  Covers binary operators, compound assignment,
   the conditional operator, shifts and variadic arguments. */
#include <stdarg.h>
#include <stdio.h>

struct fields {
    unsigned u : 3;
    unsigned full : 16;
    int s : 4;
    unsigned long l : 5;
};

static int failures;

static void check(const char *what, long got, long want)
{
    if (got != want) {
        printf("FAIL %s: %ld, expected %ld\n", what, got, want);
        failures++;
    }
}

static int first_int(int n, ...)
{
    /* the promoted field arrives as an int */
    va_list ap;
    int v;
    va_start(ap, n);
    v = va_arg(ap, int);
    va_end(ap);
    return v;
}

int main(void)
{
    struct fields f;
    int yes = 1;
    f.u = 1;
    f.full = 1;
    f.s = 1;
    f.l = 1;
    check("u - 2 < 0", f.u - 2 < 0, 1);
    check("full - 2 < 0", f.full - 2 < 0, 0);
    check("s - 2 < 0", f.s - 2 < 0, 1);
    check("l - 2 < 0", f.l - 2 < 0, 0);
    check("u > -1", f.u > -1, 1);
    check("full > -1", f.full > -1, 0);
    check("(u - 2) >> 1", (f.u - 2) >> 1, -1);
    check("u * -3", f.u * -3, -3);
    check("u / -1", f.u / -1, -1);
    check("sizeof(u - 2)", (long)sizeof(f.u - 2), (long)sizeof(int));
    check("sizeof(l + 0)", (long)sizeof(f.l + 0), (long)sizeof(long));
    check("cond", (yes ? f.u : f.u) - 4 < 0, 1);
    check("vararg", first_int(0, f.u), 1);
    check("vararg sign", first_int(0, f.u - 2), -1);
    f.u = 5;
    f.u /= -1; /* 5 / -1 = -5, stored in 3 bits: 3 */
    check("u /= -1", f.u, 3);
    f.u = 6;
    f.u %= -4; /* 6 % -4 = 2 */
    check("u %= -4", f.u, 2);
    f.full = 5;
    f.full /= -1; /* 5 / 65535u = 0 */
    check("full /= -1", f.full, 0);
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
