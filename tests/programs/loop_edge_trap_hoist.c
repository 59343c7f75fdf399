/* Operations that would fault or give a different value when moved out of a loop that
   runs zero times, or out of the guard that protects them: division and remainder by
   a variable that is 0, loads through a pointer that is NULL, an array read with an
   index out of range. The loops' results keep their values from before the loop
   when the body never runs, and the guarded ones never use the guarded value. */
#include <stdio.h>

static int zero_int, count_zero, count_five = 5;
static long zero_long;
static int *null_pointer;
static int table[4] = {10, 20, 30, 40};
static int far_index = 1000;

/* an invariant quotient assigned in a loop that runs n times */
static int quotient_in_loop(int a, int d, int n)
{
    int i, q = -7;
    for (i = 0; i < n; i++)
        q = a / d;
    return q;
}

static int remainder_in_while(int a, int d, int n)
{
    int r = 99;
    while (n-- > 0)
        r = a % d + n;
    return r;
}

static long long_quotient_in_loop(long a, long d, int n)
{
    int i;
    long q = 123456L;
    for (i = 0; i < n; i++)
        q += a / d;
    return q;
}

static unsigned int unsigned_quotient_guarded(unsigned int a, unsigned int d, int n)
{
    int i;
    unsigned int s = 0;
    for (i = 0; i < n; i++)
        if (d != 0)
            s += a / d;
        else
            s += 1;
    return s;
}

/* an invariant load through a pointer that is NULL when the loop does not run */
static int load_in_loop(const int *p, int n)
{
    int i, v = 5;
    for (i = 0; i < n; i++)
        v += *p;
    return v;
}

static int load_guarded(const int *p, int n)
{
    int i, v = 0;
    for (i = 0; i < n; i++) {
        if (p == 0)
            break;
        v += p[1];
    }
    return v;
}

static int load_in_do_not_taken(const int *p, int n)
{
    int v = 3;
    if (n > 0) {
        do {
            v += *p;
        } while (--n > 0);
    }
    return v;
}

/* an invariant store through a pointer that is NULL when the loop does not run */
static int store_in_loop(int *p, int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++) {
        *p = 77;
        s += i;
    }
    return s;
}

/* an out-of-range index, invariant, behind a test that fails on every pass */
static int index_guarded(int k, int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        if (k >= 0 && k < 4)
            s += table[k];
        else
            s -= 1;
    return s;
}

/* the divisor becomes nonzero only inside the loop, before the division */
static int divisor_set_in_loop(int a, int n)
{
    int i, d = 0, s = 0;
    for (i = 0; i < n; i++) {
        d = i + 1;
        s += a / d;
    }
    return s + d;
}

/* the loop exits before the division on the pass where the divisor is 0 */
static int exit_before_division(int a, int n)
{
    int d, s = 0;
    for (d = n; ; d--) {
        if (d == 0)
            break;
        s += a / d;
    }
    return s;
}

int main(void)
{
    int probe = 41;
    int *cell = &probe;

    printf("quotient: %d %d\n", quotient_in_loop(100, zero_int, count_zero),
           quotient_in_loop(100, 7, count_five));
    printf("remainder: %d %d\n", remainder_in_while(100, zero_int, count_zero),
           remainder_in_while(100, 7, count_five));
    printf("long quotient: %ld %ld\n", long_quotient_in_loop(1000000L, zero_long, count_zero),
           long_quotient_in_loop(1000000L, 3L, count_five));
    printf("unsigned guarded: %u %u\n", unsigned_quotient_guarded(60000u, zero_int, count_five),
           unsigned_quotient_guarded(60000u, 7u, count_five));
    printf("load: %d %d\n", load_in_loop(null_pointer, count_zero),
           load_in_loop(cell, count_five));
    printf("load guarded: %d %d\n", load_guarded(null_pointer, count_five),
           load_guarded(table, count_five));
    printf("load in do: %d %d\n", load_in_do_not_taken(null_pointer, count_zero),
           load_in_do_not_taken(cell, count_five));
    printf("store: %d %d", store_in_loop(null_pointer, count_zero), store_in_loop(cell, count_five));
    printf(" probe %d\n", probe);
    printf("index guarded: %d %d\n", index_guarded(far_index, count_five),
           index_guarded(2, count_five));
    printf("divisor set in loop: %d %d\n", divisor_set_in_loop(360, count_zero),
           divisor_set_in_loop(360, count_five));
    printf("exit before division: %d %d\n", exit_before_division(360, count_zero + 1),
           exit_before_division(360, count_five));
    return 0;
}
