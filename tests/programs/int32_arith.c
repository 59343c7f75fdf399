/* 32-bit integer arithmetic: wrap-around of uint32_t, signed and unsigned division,
   conversions between 16 and 32 bits, Collatz trajectories and an integer square root. */
#include <stdint.h>

#include "print_helpers.h"

/* Every dividend is divided by every divisor except for one overflowing pair, and the results are
   folded into a checksum, so a wrong quotient shows up even where no line is printed for it. The
   rest of main prints wrap-around, conversion, Collatz and square root results in a fixed order.
   collatz_steps and isqrt32 are independent helpers; the first also updates a peak that main keeps
   across calls. */
static const int32_t dividends[] = {1000000L, -1000000L, 2147483647L, -2147483647L - 1, 65536L, -65537L, 7L};
static const int32_t divisors[] = {7L, -7L, 65536L, -1L, 100000L};

/* Finds the root bit by bit, with n holding the remainder and bit a power of four. For 16, bit
   drops to 16, root becomes 16, then 8, then 4. For 0, bit reaches 0 and the result is 0. */
static uint32_t isqrt32(uint32_t n)
{
    uint32_t root = 0, bit = 1UL << 30;
    while (bit > n)
        bit >>= 2;
    while (bit != 0) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

/* n must not be 0, which halves to itself forever. The peak only grows and leaves out the starting
   value. */
static uint16_t collatz_steps(uint32_t n, uint32_t *peak)
{
    uint16_t steps = 0;
    while (n != 1) {
        n = (n & 1) ? 3 * n + 1 : n / 2;
        if (n > *peak)
            *peak = n;
        steps++;
    }
    return steps;
}

int main(void)
{
    unsigned i, j;
    uint32_t u = 0xFFFFFFFFUL, peak = 0, best = 0;
    uint16_t longest = 0;
    uint32_t sum = 0, x = 123456789UL, y = 987654321UL;
    int16_t narrow;

    for (i = 0; i < sizeof dividends / sizeof dividends[0]; i++)
        for (j = 0; j < sizeof divisors / sizeof divisors[0]; j++) {
            int32_t a = dividends[i], b = divisors[j], q, r;
            /* The quotient 2147483648 does not fit in int32_t, so this division would be
               undefined. */
            if (a == -2147483647L - 1 && b == -1)
                continue;
            q = a / b;
            r = a % b;
            if (q * b + r != a)
                print_str("identity broken\n");
            sum = sum * 31 + (uint32_t)(q ^ r);
            /* Only the divisors 7 and -1 are printed. */
            if (j == 0 || j == 3) {
                print_int(a);
                putchar('/');
                print_int(b);
                putchar('=');
                print_int(q);
                putchar(',');
                print_int(r);
                putchar('\n');
            }
        }
    print_str("mixed ");
    print_hex(sum, 8);
    putchar('\n');

    u++;
    print_labelled("max+1", (int32_t)u);
    u--;
    print_hex(u, 8);
    putchar(' ');
    /* (2^32 - 1) squared is 1 modulo 2^32. */
    print_hex(u * u, 8);
    putchar(' ');
    print_hex(x * y, 8);
    putchar(' ');
    print_uint(4000000000UL / 3);
    putchar(' ');
    print_uint(4000000000UL % 3);
    putchar('\n');

    u = 1;
    for (i = 1; i <= 15; i++)
        u *= i;
    print_str("15! mod 2^32 ");
    print_uint(u);
    putchar('\n');

    /* The low 16 bits of -100000 are 31072. */
    narrow = (int16_t)(int32_t)-100000L;
    print_labelled("trunc -100000", narrow);
    narrow = -2;
    print_labelled("widen -2", (int32_t)narrow * 65536L);
    print_labelled("widen 65534u", (int32_t)(uint16_t)narrow);

    for (i = 1; i < 1000; i++) {
        uint16_t steps = collatz_steps(i, &peak);
        /* The strict comparison keeps the smallest start on a tie. */
        if (steps > longest) {
            longest = steps;
            best = i;
        }
    }
    print_str("collatz ");
    print_uint(best);
    putchar(' ');
    print_uint(longest);
    putchar(' ');
    print_uint(peak);
    putchar('\n');

    print_str("isqrt");
    for (i = 0; i < 6; i++) {
        static const uint32_t squares[] = {0, 15, 16, 65535UL, 1000000000UL, 4294967295UL};
        putchar(' ');
        print_uint(isqrt32(squares[i]));
    }
    putchar('\n');
    return 0;
}
