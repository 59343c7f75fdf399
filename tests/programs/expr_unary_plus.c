/* Unary plus applies the integer promotions and yields a value, not the
   operand itself: sizeof(+c) is sizeof(int), +uc is an int, +field of a
   narrow unsigned bit-field is an int; other types are unchanged. */
#include <stdio.h>

struct bits {
    unsigned u : 3;
    unsigned full : 16;
};

static int failures;

static void check(const char *what, long got, long want)
{
    if (got != want) {
        printf("FAIL %s: %ld, expected %ld\n", what, got, want);
        failures++;
    }
}

int main(void)
{
    char c = 'a';
    signed char sc = -3;
    unsigned char uc = 200;
    short sh = -7;
    long l = -5;
    struct bits b;
    b.u = 1;
    b.full = 1;
    check("sizeof(+c)", (long)sizeof(+c), (long)sizeof(int));
    check("sizeof(+uc)", (long)sizeof(+uc), (long)sizeof(int));
    check("sizeof(+sc)", (long)sizeof(+sc), (long)sizeof(int));
    check("sizeof(+l)", (long)sizeof(+l), (long)sizeof(long));
    check("sizeof(+(char)1)", (long)sizeof(+(char)1), (long)sizeof(int));
    check("sizeof(+1.0f)", (long)sizeof(+1.0f), (long)sizeof(float));
    check("+c", +c, 'a');
    check("+sc", +sc, -3);
    check("+sh", +sh, -7);
    check("+l", +l, -5L);
    check("+uc * 2", +uc * 2, 400);
    check("-(+uc)", -(+uc), -200);
    check("+uc << 1", +uc << 1, 400);
    check("+ +1", + +1, 1);
    check("-+-1", -+-1, 1);
    check("+b.u - 2 < 0", +b.u - 2 < 0, 1);
    check("+b.full - 2 < 0", +b.full - 2 < 0, 0);
    check("sizeof(+b.u)", (long)sizeof(+b.u), (long)sizeof(int));
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
