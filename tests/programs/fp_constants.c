/* Floating constants: a literal has the same bits in code and in static data, decimal
   literals are rounded correctly (to nearest, ties to even) whatever their length,
   hexadecimal ones exactly, values near the limits of the format keep their place,
   and folded arithmetic gives the bits the runtime computes. Floating values are
   compared bit for bit, so no floating comparison is involved. */
#include <float.h>
#include "float_bits.h"

/* These three are repeated digit for digit in code_and_data, so changing a value here means
   changing it there too. The same holds for the entries of table, which are checked by index. */
double g = 3.141592;
float gf = 3.141592f;
long double gl = 3.141592L;
static const double table[] = {0.1, 1e10, 2.5e-5, -123.456e7, 0x1.8p-2};

/* Volatile makes each read happen at run time, so an expression using one of these cannot be
   folded into a constant. */
static volatile double va = 1.5, vb = 2.25, v_one = 1, v_three = 3, v_ten = 10, v01 = 0.1, v02 = 0.2;
static volatile float fa = 1.5f, fb = 2.25f, f_one = 1, f_three = 3, f_max = FLT_MAX;
static volatile long v_odd = 16777217L;  /* 2^24 + 1: a tie for a 24-bit mantissa */

static void code_and_data(void)
{
    check("double in data and code", same_double(g, 3.141592));
    check("float in data and code", same_float(gf, 3.141592f));
    check("long double in data and code", same_double(gl, 3.141592L));
    check("table 0.1", same_double(table[0], 0.1));
    check("table 1e10", same_double(table[1], 1e10));
    check("table 2.5e-5", same_double(table[2], 2.5e-5));
    check("table -123.456e7", same_double(table[3], -1234560000.0));
    check("table hex", same_double(table[4], 0.375));
}

static void folding(void)
{
    /* A product of 3.375 needs few bits, so it is exact. This check goes through a floating
       comparison of constants, while the next one looks at the bits. */
    check("1.5 * 2.25 folded", !(1.5 * 2.25 != 3.375));
    check("1.5 * 2.25 bits", same_double(1.5 * 2.25, 3.375));
    check("1.5 * 2.25 at run time", same_double(va * vb, 3.375));
    check("float 1.5 * 2.25 at run time", same_float(fa * fb, 3.375f));
    /* A third has no finite binary form, so the last bit depends on rounding. The expected value
       is the run-time quotient rather than a literal, which lets the check serve formats of
       different precision. */
    check("1 / 3 folded like the runtime", same_double(1.0 / 3.0, v_one / v_three));
    check("float 1 / 3 folded like the runtime", same_float(1.0f / 3.0f, f_one / f_three));
    check("0.1 * 10 folded like the runtime", same_double(0.1 * 10.0, 0.1 * v_ten));
    check("0.1 + 0.2 folded like the runtime", same_double(0.1 + 0.2, v01 + v02));
    check("2^24 + 1 converted like the runtime", same_float((float)16777217L, (float)v_odd));
    /* No particular overflow result is expected, just the same bits from both sides. */
    check("overflow folded like the runtime", same_float(FLT_MAX * 2.0f, f_max * 2.0f));
}

/* Each operation on two literals is folded by the compiler; the same operation on
   volatile copies runs in the runtime. */
static volatile double vx, vy;
/* Expands to several statements without a enclosing block, so it must not be the unbraced body of
   an if or loop. Both arguments are evaluated repeatedly and become part of the check names; pass
   plain literals, or the left-hand operations are no longer constant. */
#define SAME_OPS(x, y)                                                   \
    vx = (x);                                                            \
    vy = (y);                                                            \
    check("folded sum of " #x " and " #y, same_double((x) + (y), vx + vy));        \
    check("folded difference of " #x " and " #y, same_double((x) - (y), vx - vy)); \
    check("folded product of " #x " and " #y, same_double((x) * (y), vx * vy));    \
    check("folded quotient of " #x " and " #y, same_double((x) / (y), vx / vy))

/* Float copies keep these operations in float type; going through vx and vy would make them
   double. */
static volatile float fx, fy;
#define SAME_FLOAT_OPS(x, y)                                             \
    fx = (x);                                                            \
    fy = (y);                                                            \
    check("folded float sum of " #x " and " #y, same_float((x) + (y), fx + fy));        \
    check("folded float difference of " #x " and " #y, same_float((x) - (y), fx - fy)); \
    check("folded float product of " #x " and " #y, same_float((x) * (y), fx * fy));    \
    check("folded float quotient of " #x " and " #y, same_float((x) / (y), fx / fy))

static void folding_table(void)
{
    SAME_FLOAT_OPS(0.1f, 0.7f);
    SAME_FLOAT_OPS(3.0e37f, 7.0f);
    /* With a 24-bit mantissa the sum 16777215.5 is a tie between 16777215 and 16777216, and the
       even one is 16777216. */
    SAME_FLOAT_OPS(16777215.0f, 0.5f);
    SAME_FLOAT_OPS(-1.5e-20f, 3.25e-21f);
    SAME_OPS(0.1, 0.7);
    SAME_OPS(1e30, 3e-9);
    SAME_OPS(12345.678, -7.25);
    SAME_OPS(16777217.0, 3.0);
    /* The operands nearly cancel: their sum is about -1e-37, so rounding errors in the literals
       weigh heavily in the result. */
    SAME_OPS(-1.0e-30, 9.999999e-31);
    SAME_OPS(2.0, 0.3333333333333333);
    SAME_OPS(1e38, 10.5);
    SAME_OPS(65535.99, 1.000001);
}

static void literals(void)
{
    check("decimal and hexadecimal 0.375", same_double(0.375, 0x1.8p-2));
    check("decimal and hexadecimal 0.1", same_double(0.1, 0x1.999999999999ap-4));
    /* The extra digit adds 1e-46, far too little to change the rounded value of 0.1. */
    check("35 fraction digits and more", same_double(0.1000000000000000000000000000000000000000000001, 0.1));
    check("exponent and digits", same_double(1000000000000000000000e-21, 1.0));
#if defined(__IEEEFP__)
    /* The literal is 1 + 2^-24, halfway between 1 and 1 + 2^-23; the even mantissa is that of 1.
       The next one, 1 + 3 * 2^-24, goes up to 1 + 2^-22 by the same rule. */
    check("float tie to even", same_float(1.000000059604644775390625f, 1.0f));
    check("float tie up to even", same_float(1.000000178813934326171875f, 1.0000002384185791015625f));
    /* A single digit far behind the tie must still push the result up to 1 + 2^-23, so trailing
       digits cannot be dropped. */
    check("float beyond a tie", same_float(1.0000000596046447753906250000000001f, 1.00000011920928955078125f));
    check("double tie to even", same_double(1.00000000000000011102230246251565404236316680908203125, 1.0));
    check("float max", same_float(3.4028234e38f, 0x1.fffffep127f));
    check("float subnormal", same_float(1.4e-45f, 0x1p-149f));
    /* Half of 2^-149 is about 7.006e-46, so 7e-46 falls just under it and becomes zero. */
    check("below half the smallest float", same_float(7e-46f, 0.0f));
    check("double subnormal", same_double(4.9e-324, 0x1p-1074));
#elif defined(__MSFP4__)
    /* Reached when __IEEEFP__ is not defined, as that test comes first. Here double itself is
       checked against 24-bit ties. */
    check("tie to even", same_double(1.000000059604644775390625, 1.0));
    check("tie up to even", same_double(1.000000178813934326171875, 1.0000002384185791015625));
    check("max", same_double(1.7014117e38, 0x1.fffffep126));
    check("smallest", same_double(2.938736e-39, 0x1p-128));
    check("below the smallest", same_double(1e-39, 0.0));
#else
    /* One mantissa bit less than above moves the tie to 1 + 2^-23, between 1 and 1 + 2^-22. */
    check("tie to even", same_double(1.00000011920928955078125, 1.0));
    check("tie up to even", same_double(1.00000035762786865234375, 1.000000476837158203125));
    check("max", same_double(3.4028234e38, 0x1.fffffcp127));
    check("smallest", same_double(2.938736e-39, 0x1p-128));
    check("below the smallest", same_double(1e-39, 0.0));
#endif
}

int main(void)
{
    code_and_data();
    folding();
    folding_table();
    literals();
    print_str(failures ? "failed\n" : "ok\n");
    /* The failure count doubles as the exit status, so zero means that all checks held. */
    return failures;
}
