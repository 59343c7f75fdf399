/* Calls with many arguments of mixed widths: char, short, int, 32- and 64-bit integers,
   pointers and structures by value, in every position; calls nested as arguments and a
   recursive call that passes its arguments on rotated. Each callee folds its arguments
   with distinct weights so that a swapped or truncated argument changes the result. */
#include <stdint.h>

#include "print_helpers.h"

/* Calls a set of functions whose results depend on the position, width and sign of each argument,
   then prints what they return. The callees work in long or 64-bit arithmetic where a 16-bit int
   would overflow, and main feeds some results straight back in as arguments, including a structure
   returned by value. The program checks nothing itself: correctness shows only in the printed
   numbers. */
struct pair { int16_t lo; int32_t hi; };

static int32_t eight(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h)
{
    /* The L suffixes lift the sum to long: with h = -32768 the last term alone is -262144, beyond
       a 16-bit int. */
    return a + 2L * b + 3L * c + 4L * d + 5L * e + 6L * f + 7L * g + 8L * h;
}

static int64_t mixed(signed char c, int16_t s, int32_t l, int64_t q, unsigned char uc, uint16_t us,
                     uint32_t ul, uint64_t uq, const int16_t *p, struct pair pr)
{
    /* Horner folding in base 3: c ends up weighted by 3^10 and pr.hi by 1, so exchanging two
       unequal neighbours changes the sum. */
    int64_t sum = c;
    sum = sum * 3 + s;
    sum = sum * 3 + l;
    sum = sum * 3 + q;
    sum = sum * 3 + uc;
    sum = sum * 3 + us;
    sum = sum * 3 + (int64_t)ul;
    /* Dropping the low byte leaves at most 2^56 - 1, which stays positive as int64_t and fits
       after the three later multiplications by 3. */
    sum = sum * 3 + (int64_t)(uq >> 8);
    sum = sum * 3 + p[0] + p[1];
    sum = sum * 3 + pr.lo;
    sum = sum * 3 + pr.hi;
    return sum;
}

static int32_t wide_first(int64_t q, int16_t a, int32_t b, int16_t c)
{
    /* Only the upper half of q counts: 0x12345 is 74565, and 74565 + 30 + 7000000 - 9 = 7074586. */
    return (int32_t)(q >> 32) - a * 10L + b * 100L - c;
}

static int rotate(int depth, int a, int b, int c, int d, int e, int f)
{
    if (depth == 0)
        return a * 1 + b * 2 + c * 3 + d * 4 + e * 5 + f * 6;
    /* Each level moves the last argument to the front. Depth 1 gives 76 + 1 = 77; depth 6 restores
       the original order, so 91 + 21 = 112. */
    return rotate(depth - 1, f, a, b, c, d, e) + depth;
}

static struct pair make_pair(int16_t lo, int32_t hi)
{
    struct pair p;
    p.lo = lo;
    p.hi = hi;
    return p;
}

static int16_t first_of_many(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f,
                             int16_t g, int16_t h, int16_t i, int16_t j, int16_t k, int16_t l)
{
    return (int16_t)(a - b + c - d + e - f + g - h + i - j + k - l);
}

int main(void)
{
    static const int16_t values[2] = {-1000, 3};
    int64_t m;
    int i;

    print_labelled("eight", eight(1, 2, 3, 4, 5, 6, 7, 8));
    print_labelled("eight neg", eight(-1, -2, -3, -4, -5, -6, -7, -32768));
    print_labelled("nested", eight(eight(1, 0, 0, 0, 0, 0, 0, 0) == 1, 2, (int16_t)eight(0, 0, 0, 0, 0, 0, 0, 1), 4, 5,
                                   (int16_t)eight(1, 1, 1, 1, 1, 1, 1, 1), 7, 8));
    m = mixed(-5, -300, 100000L, -5000000000LL, 250, 60000u, 4000000000UL, 0xFFFFFFFFFFFFFF00ULL, values,
              make_pair(-7, 123456L));
    print_str("mixed ");
    /* The 64-bit result is printed as quotient and remainder by 10^9, since print_int takes 32
       bits and both parts fit. */
    print_int((int32_t)(m / 1000000000LL));
    putchar(' ');
    print_int((int32_t)(m % 1000000000LL));
    putchar('\n');
    print_labelled("wide first", wide_first(0x1234500000000LL, -3, 70000L, 9));
    print_labelled("rotate", rotate(0, 1, 2, 3, 4, 5, 6));
    for (i = 1; i <= 6; i++) {
        putchar(' ');
        print_int(rotate(i, 1, 2, 3, 4, 5, 6));
    }
    putchar('\n');
    print_labelled("twelve", first_of_many(100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    {
        int16_t base = 10;
        print_labelled("computed arguments",
                       first_of_many(base, (int16_t)(base + 1), (int16_t)(base * 2), 0, 0, 0, 0, 0, 0, 0,
                                     0, (int16_t)(base - 20)));
    }
    return 0;
}
