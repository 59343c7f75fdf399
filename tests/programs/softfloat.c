/* Floating point in software: float and double addition, subtraction, multiplication,
   division, comparisons, negation, conversions to and from 16- and 32-bit integers
   (truncating toward zero), compound assignments and increments. The values are chosen
   to be exact in every floating format of the target, and results are printed by
   converting them to integers. softfloat_ieee and softfloat_msfp4 use the other formats. */
#include <stdint.h>

#include "print_helpers.h"

/* prints x with four decimals; x must be a multiple of 1/16 or be rounded by the caller */
static void print_fixed(float x)
{
    int32_t whole, fraction;
    if (x < 0) {
        putchar('-');
        x = -x;
    }
    whole = (int32_t)x;
    fraction = (int32_t)((x - (float)whole) * 10000.0f + 0.5f);
    print_int(whole);
    putchar('.');
    putchar('0' + (int)(fraction / 1000));
    putchar('0' + (int)(fraction / 100 % 10));
    putchar('0' + (int)(fraction / 10 % 10));
    putchar('0' + (int)(fraction % 10));
}

static void show(const char *label, float x)
{
    print_str(label);
    putchar(' ');
    print_fixed(x);
    putchar('\n');
}

static float horner(const float *c, int n, float x)
{
    float r = 0;
    while (n-- > 0)
        r = r * x + c[n];
    return r;
}

static int compare(float a, float b)
{
    return (a < b) * 1 + (a <= b) * 2 + (a == b) * 4 + (a != b) * 8 + (a >= b) * 16 + (a > b) * 32;
}

int main(void)
{
    static const float coefficients[] = {1.5f, -2.0f, 0.25f, 1.0f};
    static const float values[] = {-3.5f, -0.0625f, 0.0f, 1.0f, 2.75f, 1000.5f};
    float a = 2.5f, b = -0.75f, sum = 0;
    double d = 1.125, e = 3.0;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    unsigned i, j;

    show("a+b", a + b);
    show("a-b", a - b);
    show("a*b", a * b);
    show("a/0.625", a / 0.625f);
    show("b/4", b / 4);
    show("-a", -a);
    show("a*a*a*a", a * a * a * a);
    show("d*e", (float)(d * e));
    show("d/4-e", (float)(d / 4 - e));
    show("horner", horner(coefficients, 4, 2.0f));
    show("horner -1.5", horner(coefficients, 4, -1.5f));

    for (i = 0; i < 6; i++) {
        for (j = 0; j < 6; j++) {
            putchar(' ');
            print_int(compare(values[i], values[j]));
        }
        putchar('\n');
    }

    i16 = (int16_t)-2.75f;
    u16 = (uint16_t)40000.0f;
    i32 = (int32_t)-123456.5f;
    print_labelled("(int16)-2.75", i16);
    print_labelled("(uint16)40000.0", u16);
    print_labelled("(int32)-123456.5", i32);
    print_labelled("(int32)1e6", (int32_t)1e6f);
    show("(float)-30000", (float)(int16_t)-30000);
    show("(float)65535u", (float)(uint16_t)65535u);
    show("(float)-1048576", (float)(int32_t)-1048576L);
    show("(float)16777216", (float)16777216L);
    print_labelled("char from float", (signed char)(-100.9f));
    {
        int64_t q = (int64_t)-1099511627776.0f; /* -2^40 */
        uint64_t uq = (uint64_t)3298534883328.0f; /* 3 * 2^40 */
        float from_wide = (float)((int64_t)3 << 45);
        print_labelled("(int64)-2^40 / 2^20", (int32_t)(q / 1048576));
        print_labelled("(uint64)(3*2^40) >> 20", (int32_t)(uq >> 20));
        show("(float)(3<<45) / 2^40", from_wide / 1099511627776.0f);
        show("(float)(int64)-12345", (float)(int64_t)-12345);
    }

    for (i = 0; i < 40; i++)
        sum += 0.125f * (float)i;
    show("sum", sum);
    a *= 4;
    a -= 1.5f;
    a /= 0.5f;
    a++;
    show("compound", a);
    b = 0;
    print_labelled("zero is false", b ? 1 : 0);
    b = 0.0625f;
    print_labelled("nonzero is true", b ? 1 : 0);
    print_labelled("mixed int", (int32_t)(3 + 0.5f * 7 - 1));
    show("small", 1.0f / 1024.0f * 512.0f);
    show("huge ratio", 1048576.0f / 4096.0f);
    return 0;
}
