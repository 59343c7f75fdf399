/* The sieve of Eratosthenes twice: over a byte array and over a bit array of odd
   numbers only; both must agree. Then prime counts, twin primes, the largest gap, the
   sum of the primes, a Goldbach check of every even number up to 1000 and a list of
   the last primes below the limit. */
#include <stdint.h>

#include "print_helpers.h"

#define LIMIT 20000u

static uint8_t composite[LIMIT];
static uint8_t odd_bits[LIMIT / 16 + 1];

static void byte_sieve(void)
{
    unsigned i, j;
    composite[0] = composite[1] = 1;
    for (i = 2; i * i < LIMIT; i++)
        if (!composite[i])
            for (j = i * i; j < LIMIT; j += i)
                composite[j] = 1;
}

/* bit k stands for the odd number 2k + 1 */
static int odd_composite(unsigned n)
{
    unsigned k = n / 2;
    return (odd_bits[k >> 3] >> (k & 7)) & 1;
}

static void bit_sieve(void)
{
    unsigned i, j;
    odd_bits[0] |= 1; /* 1 is not prime */
    for (i = 3; i * i < LIMIT; i += 2)
        if (!odd_composite(i))
            for (j = i * i; j < LIMIT; j += 2 * i)
                odd_bits[(j / 2) >> 3] |= (uint8_t)(1u << ((j / 2) & 7));
}

static int is_prime(unsigned n)
{
    if (n < 2)
        return 0;
    if (n % 2 == 0)
        return n == 2;
    return !odd_composite(n);
}

int main(void)
{
    unsigned n, count = 0, twins = 0, previous = 2, gap = 0, gap_start = 0, disagree = 0;
    unsigned below[5] = {0, 0, 0, 0, 0};
    static const unsigned marks[5] = {10, 100, 1000, 10000, LIMIT};
    uint32_t sum = 0;
    unsigned goldbach_failures = 0, max_ways = 0, max_ways_at = 0;
    int i;

    byte_sieve();
    bit_sieve();
    for (n = 0; n < LIMIT; n++) {
        int p = !composite[n];
        if (p != is_prime(n))
            disagree++;
        if (!p)
            continue;
        count++;
        sum += n;
        for (i = 0; i < 5; i++)
            if (n < marks[i])
                below[i]++;
        if (n > 2) {
            if (n - previous == 2)
                twins++;
            if (n - previous > gap) {
                gap = n - previous;
                gap_start = previous;
            }
        }
        previous = n;
    }
    print_labelled("disagree", (int32_t)disagree);
    print_str("pi");
    for (i = 0; i < 5; i++) {
        putchar(' ');
        print_uint(below[i]);
    }
    putchar('\n');
    print_labelled("count", (int32_t)count);
    print_labelled("twins", (int32_t)twins);
    print_labelled("largest gap", (int32_t)gap);
    print_labelled("after", (int32_t)gap_start);
    print_str("sum ");
    print_uint(sum);
    putchar('\n');

    for (n = 4; n <= 1000; n += 2) {
        unsigned a, ways = 0;
        for (a = 2; a <= n / 2; a++)
            if (!composite[a] && !composite[n - a])
                ways++;
        if (ways == 0)
            goldbach_failures++;
        if (ways > max_ways) {
            max_ways = ways;
            max_ways_at = n;
        }
    }
    print_labelled("goldbach failures", (int32_t)goldbach_failures);
    print_labelled("most ways", (int32_t)max_ways);
    print_labelled("at", (int32_t)max_ways_at);

    print_str("last");
    for (n = LIMIT - 1, i = 0; i < 5; n--)
        if (is_prime(n)) {
            putchar(' ');
            print_uint(n);
            i++;
        }
    putchar('\n');
    return 0;
}
