/* 16-bit integer arithmetic: unsigned wrap-around, signed division and remainder
   rounding toward zero, and a multiplicative hash that relies on modulo 2^16. */
#include <stdint.h>

#include "print_helpers.h"

/* Each operand pair goes from the table through check_division, which prints quotient and
   remainder and returns 1 if they break the division rules; main adds up these returns. The later
   checks share the variables u, w and s, so each printed value depends on the assignments just
   before it. hash16 runs last and depends on nothing earlier. */
struct division { int16_t a, b; };

/* The pair -32768 and -1 cannot be added: its quotient 32768 does not fit in int16_t. */
static const struct division divisions[] = {
    {7, 2}, {-7, 2}, {7, -2}, {-7, -2}, {32767, -1}, {-32768, 1}, {-32768, 7},
    {100, -7}, {0, 5}, {-1, 32767}, {12345, -123}, {-30000, -7}, {1, 1}, {-32767, 32767},
};

static int check_division(int16_t a, int16_t b)
{
    int16_t q = (int16_t)(a / b);
    int16_t r = (int16_t)(a % b);
    print_int(a);
    putchar('/');
    print_int(b);
    putchar('=');
    print_int(q);
    putchar(' ');
    print_int(r);
    putchar('\n');
    /* the remainder has the sign of the dividend and a smaller magnitude */
    if ((int32_t)q * b + r != a)
        return 1;
    /* A zero remainder has no sign, so -32768 / 1 must skip this test. */
    if (r != 0 && (r < 0) != (a < 0))
        return 1;
    return 0;
}

/* Every step is cut to 16 bits; an empty string returns the start value, printed as 1505. */
static uint16_t hash16(const char *s)
{
    uint16_t h = 5381;
    while (*s)
        h = (uint16_t)(h * 33u + (unsigned char)*s++);
    return h;
}

int main(void)
{
    unsigned i;
    int bad = 0;
    uint16_t u = 65535;
    uint16_t w;
    int16_t s;

    for (i = 0; i < sizeof divisions / sizeof divisions[0]; i++)
        bad += check_division(divisions[i].a, divisions[i].b);
    print_labelled("bad divisions", bad);

    u++;
    print_labelled("65535+1", u);
    u--;
    print_labelled("0-1", u);
    w = (uint16_t)(40000u * 3u);
    print_labelled("40000*3", w);
    w = 40000;
    /* 80000 - 65536 leaves 14464. */
    w += 40000;
    print_labelled("40000+40000", w);
    w = 1000;
    w -= 3000;
    print_labelled("1000-3000", w);
    w = 65535;
    print_labelled("65535/7", w / 7);
    print_labelled("65535%7", w % 7);
    w = 50000;
    print_labelled("50000/3", w / 3);
    print_labelled("50000%3", w % 3);
    w = (uint16_t)-w;
    print_labelled("-50000", w);
    w = 251;
    /* Five products reduced modulo 65536 give 63001, 19075, 3697, 10443 and 65289. */
    for (i = 0; i < 5; i++)
        w *= 251;
    print_labelled("251^6", w);

    s = -12345;
    print_labelled("-s", (int16_t)-s);
    print_labelled("s/100", s / 100);
    print_labelled("s%100", s % 100);
    print_labelled("s*2", s * 2);
    /* An arithmetic shift rounds down, giving -6173, where s / 2 would give -6172. */
    s = (int16_t)(s >> 1);
    print_labelled("s>>1", s);
    s = 32767;
    s = (int16_t)(-s - 1);
    print_labelled("min", s);

    print_str("hash ");
    print_hex(hash16("the quick brown fox"), 4);
    putchar(' ');
    print_hex(hash16(""), 4);
    putchar(' ');
    print_hex(hash16("65816"), 4);
    putchar('\n');
    return 0;
}
