/* Induction variables with every kind of step, and the products and indexed
   accesses that depend on them: each loop's result is checked against the
   value written out by hand, so a stepped variable that drifts from the
   product it replaces shows up as a wrong line. */
#include <stdint.h>

#include "print_helpers.h"

struct rec {
    char tag;
    int16_t a;
    int32_t b;
};

static struct rec recs[12];
static int32_t longs[40];
static int16_t grid[6][7];
static uint8_t bytes[64];
static int16_t words[64];
static uint8_t spread[200];

/* a step amount the optimizer cannot see as a constant */
static int16_t amount(int16_t v) { return v; }

static int32_t negative_step(void)
{
    int16_t i;
    int32_t s = 0;
    for (i = 39; i >= 0; i -= 3)
        longs[i] = (int32_t)i * 100000L;
    for (i = 39; i >= 0; i -= 3)
        s += longs[i] / 1000;
    return s + i; /* i after the loop: -3 */
}

static int32_t variable_step(int16_t step, int16_t factor)
{
    int16_t i, j = 0;
    int32_t s = 0;
    for (i = 1; i < 60; i += step) {
        words[i] = (int16_t)(i * factor);   /* product by an invariant variable */
        s += i * 7 + words[i];
        j++;
    }
    return s * 100 + j;
}

static int32_t structs(void)
{
    int16_t i;
    int32_t s = 0;
    for (i = 0; i < 12; i++) {
        recs[i].tag = (char)('a' + i);
        recs[i].a = (int16_t)(i * 5 - 20);
        recs[i].b = (int32_t)i << 20;
    }
    for (i = 11; i >= 0; i--)
        s += recs[i].a + (recs[i].b >> 16) + recs[i].tag;
    return s;
}

/* two steps per iteration, one of them conditional */
static int32_t two_steps(void)
{
    int16_t i = 0, n;
    int32_t s = 0;
    for (n = 0; n < 20; n++) {
        s += (int32_t)i * 9 + bytes[i];
        i += 2;
        if (n & 1)
            i--;
        s += i * 4;
    }
    return s * 1000 + i;
}

/* the same product twice and the same array index in two arrays */
static int32_t equivalent(void)
{
    int16_t i;
    int32_t s = 0;
    for (i = 0; i < 30; i++) {
        bytes[i] = (uint8_t)(i * 6);
        words[i] = (int16_t)(i * 6 + 1);
        s += i * 6;
    }
    for (i = 0; i < 30; i++)
        s += bytes[i] + words[i];
    return s;
}

static int32_t matrix(void)
{
    int16_t r, c;
    uint32_t s = 0;
    for (r = 0; r < 6; r++)
        for (c = 0; c < 7; c++)
            grid[r][c] = (int16_t)(r * 10 + c);
    for (c = 6; c >= 0; c--)
        for (r = 0; r < 6; r++)
            s = s * 3u + (uint32_t)grid[r][c];
    return (int32_t)s;
}

/* unsigned counters that wrap, and a counter stepped backwards through a
   pointer subtraction */
static int32_t unsigned_wrap(void)
{
    uint16_t u;
    uint8_t k;
    int32_t s = 0;
    const uint8_t *end = bytes + 64;
    for (u = 65530u; u != 4; u++)
        s += (uint16_t)(u * 3u);
    for (k = 250; k != 6; k += 2)
        s += k * 5;
    for (u = 1; u <= 64; u++)
        s += *(end - u);
    return s;
}

/* unsigned counters counting down with constant bounds: the stepped
   pointers move back, also once their start is known at compile time */
static int32_t unsigned_down(void)
{
    uint16_t u;
    uint32_t w;
    int32_t s = 0;
    for (u = 49; u > 0; u--) {
        spread[u * 4 + 3] = (uint8_t)(u * 6 + 5);
        s += spread[u] + (int32_t)u * 100;
        if (u & 1)
            s += spread[u * 4 + 3];
    }
    for (w = 30; w > 2; w -= 3) {
        longs[w + 5] = (int32_t)w * 7;
        s += longs[w + 5] + words[w * 2];
    }
    return s;
}

static int32_t after_loop(int16_t n)
{
    int16_t i;
    int32_t m = 0;
    for (i = 0; i < n; i++)
        m += i * 11;
    return m * 100 + i * 11 + i;
}

int main(void)
{
    uint8_t q;
    for (q = 0; q < 64; q++)
        bytes[q] = (uint8_t)(q * 7);
    print_labelled("negative", negative_step());
    print_labelled("variable", variable_step(amount(4), amount(-3)));
    print_labelled("variable down", variable_step(amount(7), amount(300)));
    print_labelled("structs", structs());
    print_labelled("two steps", two_steps());
    print_labelled("equivalent", equivalent());
    print_labelled("matrix", matrix());
    print_labelled("unsigned", unsigned_wrap());
    print_labelled("unsigned down", unsigned_down());
    print_labelled("after", after_loop(amount(13)));
    print_labelled("after none", after_loop(amount(-2)));
    return 0;
}
