/* Statements: nested for, while and do-while loops with break and continue, goto out of
   nested loops and backwards, the comma operator, empty statements and for(;;). The
   computations: Pythagorean triples, perfect numbers, digit sums and a search that
   leaves three loops at once. */
#include <stdint.h>

#include "print_helpers.h"

/* Runs small integer searches and loops with known answers and prints what they find. main fixes
   the order of the output: it calls the four static functions with constant limits, then runs
   loops of its own and prints the values they end with. The functions share no state. triples
   prints its first three hits while it counts, so they appear before the labelled count. */
static int triples(int limit)
{
    int a, b, c, count = 0;
    for (a = 1; a < limit; a++) {
        for (b = a; b < limit; b++) {
            if ((a + b) % 2 == 0 && a % 2 == 0)
                continue; /* count only the triples with an odd leg */
            for (c = b + 1; c < limit; c++) {
                int32_t lhs = (int32_t)a * a + (int32_t)b * b, rhs = (int32_t)c * c;
                /* c only grows, so once its square passes the sum no later c can match. For a=3,
                   b=4 the loop reaches c=5, where 25 == 25. */
                if (rhs > lhs)
                    break;
                if (rhs == lhs) {
                    count++;
                    if (count <= 3) {
                        print_int(a);
                        putchar(',');
                        print_int(b);
                        putchar(',');
                        print_int(c);
                        putchar(' ');
                    }
                }
            }
        }
    }
    putchar('\n');
    return count;
}

static int is_perfect(int n)
{
    int d = 2, sum = 1;
    /* Comparing d with n / d stops at the square root without forming d * d, which could overflow.
       Divisors are added in pairs: for 6, d=2 gives 1 + 2 + 3 = 6. */
    while (d <= n / d) {
        if (n % d == 0) {
            sum += d;
            /* A square root is its own partner and must be added once: 4 gives 1 + 2. */
            if (d != n / d)
                sum += n / d;
        }
        if (sum > n)
            return 0;
        d++;
    }
    /* The sum starts at 1, so n=1 would pass as perfect without the second test. */
    return sum == n && n > 1;
}

/* Repeats the digit sum until one digit is left: 9999 gives 36, then 9. Zero passes through once
   and stays 0. */
static int digit_root(int32_t n)
{
    do {
        int32_t s = 0;
        do {
            s += n % 10;
            n /= 10;
        } while (n != 0);
        n = s;
    } while (n >= 10);
    return (int)n;
}

/* Tries i <= j <= k, so no combination is tried in two orders, and stops at the first match: 1730
   is 1 + 1 + 1728, giving 1, 1, 12. On failure it returns 0 and leaves the outputs unwritten. */
static int find_cube_sum(int32_t target, int *x, int *y, int *z)
{
    int i, j, k;
    for (i = 1; i < 30; i++)
        for (j = i; j < 30; j++)
            for (k = j; k < 30; k++)
                if ((int32_t)i * i * i + (int32_t)j * j * j + (int32_t)k * k * k == target)
                    goto found;
    return 0;
found:
    *x = i, *y = j, *z = k;
    return 1;
}

int main(void)
{
    int n, x = 0, y = 0, z = 0, retries = 0, i, j;
    int32_t total;

    print_labelled("triples", triples(60));

    print_str("perfect");
    for (n = 2; n < 2000; n++) {
        if (n % 2)
            continue;
        if (is_perfect(n)) {
            putchar(' ');
            print_int(n);
        }
    }
    putchar(' ');
    print_int(is_perfect(8128));
    print_int(is_perfect(8126));
    putchar('\n');

    print_str("digit roots");
    /* The bound keeps the last step inside 32 signed bits: 299999999 * 7 + 2 is 2099999995. */
    for (total = 1; total < 300000000L; total = total * 7 + 2) {
        putchar(' ');
        print_int(digit_root(total));
    }
    putchar('\n');

    if (find_cube_sum(1730, &x, &y, &z)) {
        print_str("cubes ");
        print_int(x);
        putchar(' ');
        print_int(y);
        putchar(' ');
        print_int(z);
        putchar('\n');
    }
    if (!find_cube_sum(4, &x, &y, &z))
        print_str("no cubes for 4\n");

    /* a backward goto used as a retry loop */
    n = 1;
again:
    n = n * 3 % 17;
    retries++;
    if (n != 1)
        goto again;
    print_labelled("order of 3 mod 17", retries);

    /* comma operators and an empty body */
    for (i = 0, j = 100; i < j; i += 3, j -= 4)
        ;
    /* The loop stops after 15 rounds with i=45 and j=40; 45040 does not fit a 16-bit int, hence
       the cast. */
    print_labelled("meet", (int32_t)i * 1000 + j);

    total = 0;
    for (;;) {
        total += 7;
        /* continue skips the extra 1 below, so total runs 7, 8, 15, 22, 23, 30 and so on until 202
           ends the loop. */
        if (total % 5 == 0)
            continue;
        if (total > 200)
            break;
        total += 1;
    }
    print_labelled("forever", total);

    i = 0;
    while (1) {
        if (++i == 10)
            break;
    }
    j = 0;
    /* i enters as 10, so the sum is 10 + 9 + ... + 1 = 55. */
    do
        j += i--;
    while (i > 0);
    print_labelled("countdown sum", j);
    return 0;
}
