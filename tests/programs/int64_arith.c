/* 64-bit integer arithmetic: long long multiply, divide and remainder (signed and
   unsigned), wrap-around, comparisons, conversions from narrower types, Fibonacci
   and factorials, modular exponentiation through a 64-bit product. */
#include <stdint.h>

#include "print_helpers.h"

/* The two print functions write 64-bit values in decimal, the signed one by passing a magnitude to
   the unsigned one. main uses them to show Fibonacci, factorial, division, wrap-around and
   conversion results, and prints a checksum of all quotients and remainders in hexadecimal.
   power_mod keeps its intermediate values in 64 bits and returns 32. */
void print_u64(uint64_t v)
{
    /* UINT64_MAX has exactly 20 digits; they are produced lowest first and printed in reverse. */
    char digits[20];
    int n = 0;
    /* The test comes last so that 0 still yields one digit. */
    do {
        digits[n++] = (char)('0' + (int)(v % 10));
        v /= 10;
    } while (v != 0);
    while (n > 0)
        putchar(digits[--n]);
}

void print_i64(int64_t v)
{
    if (v < 0) {
        putchar('-');
        /* Negating as unsigned also works for INT64_MIN, whose magnitude 2^63 does not fit in
           int64_t. */
        print_u64(0 - (uint64_t)v);
    } else {
        print_u64((uint64_t)v);
    }
}

/* Squares b once per exponent bit and multiplies it in where the bit is set. Both factors stay
   below 2^32, so no product overflows 64 bits. The modulus must not be 0. */
static uint32_t power_mod(uint32_t base, uint32_t exponent, uint32_t modulus)
{
    uint64_t result = 1, b = base % modulus;
    while (exponent != 0) {
        if (exponent & 1)
            result = result * b % modulus;
        b = b * b % modulus;
        exponent >>= 1;
    }
    return (uint32_t)result;
}

static const int64_t numerators[] = {1000000000000LL, -1000000000000LL, INT64_MAX, INT64_MIN + 1, -7LL};
static const int64_t denominators[] = {3LL, -1000003LL, 4294967296LL, -2LL};

int main(void)
{
    uint64_t fib_a = 0, fib_b = 1, fact = 1, wrap = UINT64_MAX;
    int64_t mixed = 0;
    unsigned i, j;
    int32_t small = -5;
    int16_t tiny = -300;
    uint32_t big = 0xFFFFFFFFUL;

    /* After k rounds fib_a is F(k) and fib_b is F(k + 1), so the largest value computed is F(91),
       which still fits. */
    for (i = 0; i < 90; i++) {
        uint64_t next = fib_a + fib_b;
        fib_a = fib_b;
        fib_b = next;
    }
    print_str("fib90 ");
    print_u64(fib_a);
    putchar('\n');
    /* 20! is the last factorial that fits in 64 bits. */
    for (i = 1; i <= 20; i++)
        fact *= i;
    print_str("20! ");
    print_u64(fact);
    putchar('\n');
    print_str("20! mod p, 20!/19! ");
    print_u64(fact % 1000000007ULL);
    putchar(' ');
    print_u64(fact / 121645100408832000ULL);
    putchar('\n');

    for (i = 0; i < 5; i++)
        for (j = 0; j < 4; j++) {
            int64_t q = numerators[i] / denominators[j];
            int64_t r = numerators[i] % denominators[j];
            if (q * denominators[j] + r != numerators[i])
                print_str("identity broken\n");
            /* The mixing is done unsigned because signed overflow would be undefined. */
            mixed = (int64_t)((uint64_t)mixed * 1000003ULL + (uint64_t)(q ^ r));
            if (j == 1) {
                print_i64(numerators[i]);
                putchar('/');
                print_i64(denominators[j]);
                putchar('=');
                print_i64(q);
                putchar(',');
                print_i64(r);
                putchar('\n');
            }
        }
    print_str("mixed ");
    print_hex((uint32_t)((uint64_t)mixed >> 32), 8);
    print_hex((uint32_t)mixed, 8);
    putchar('\n');

    wrap++;
    print_str("wrap ");
    print_u64(wrap);
    wrap--;
    putchar(' ');
    print_u64(wrap * wrap);
    putchar(' ');
    /* (2^64 - 1) / (2^32 - 1) is 2^32 + 1, or 4294967297. */
    print_u64(wrap / 0xFFFFFFFFULL);
    putchar(' ');
    /* The cast must come before the multiplication, or the product would be cut to 32 bits. */
    print_u64((uint64_t)big * big);
    putchar('\n');

    print_str("widen ");
    print_i64(small);
    putchar(' ');
    print_i64((int64_t)tiny * 1000000000LL);
    putchar(' ');
    print_u64((uint64_t)(int64_t)small);
    putchar(' ');
    print_i64((int64_t)big);
    putchar('\n');

    print_str("compare");
    {
        /* 0 and plus or minus 2^32 share a zero low half, so only the high half tells them apart. */
        int64_t values[] = {-1LL, 0LL, 4294967296LL, -4294967296LL, INT64_MIN, INT64_MAX};
        for (i = 0; i < 6; i++)
            for (j = 0; j < 6; j++)
                putchar(values[i] < values[j] ? '<' : values[i] == values[j] ? '=' : '>');
    }
    putchar('\n');

    print_str("powmod ");
    print_uint(power_mod(2, 1000000UL, 1000000007UL));
    putchar(' ');
    /* The modulus is prime, so the exponent reduces modulo 4294967290 to 5 and the result is 3^5 =
       243. */
    print_uint(power_mod(3, 4294967295UL, 4294967291UL));
    putchar('\n');
    print_str("narrow ");
    print_hex((uint32_t)(0x123456789ABCDEFULL >> 4), 8);
    putchar(' ');
    /* -70000 + 65536 gives -4464. */
    print_int((int16_t)(int64_t)-70000LL);
    putchar('\n');
    return 0;
}
