/* Conversions between long long and the floating types (runtime routines
   ___[su]int64toflt{32,64} and ___flt{32,64}to[su]int64): exact values, rounding of
   values beyond the mantissa, truncation toward zero and saturation. The operands are
   volatile, so that the conversions happen at run time; the same conversions of
   constants are folded by the compiler and must give the same values. */
#include "float_bits.h"

static volatile long long sv[] = {0, 1, -1, 8388607, -8388608, 1099511627776LL,
                                  -4611686018427387904LL, (-9223372036854775807LL - 1)};
static volatile unsigned long long uv[] = {0, 1, 4294967296ULL, 9223372036854775808ULL};
static const double exact[] = {0.0, 1.0, -1.0, 8388607.0, -8388608.0, 1099511627776.0,
                               -4611686018427387904.0, -9223372036854775808.0};
static const double uexact[] = {0.0, 1.0, 4294967296.0, 9223372036854775808.0};

static volatile float f_big = 1e30f, f_neg_big = -1e30f, f_frac = -2.75f, f_two63 = 9223372036854775808.0f;
static volatile double d_big = 1e30, d_frac = 123456.75, d_neg = -5.5;
/* Rounding: 2^40 + 2^16 + 1 needs 41 bits; a 24-bit mantissa rounds it up to 2^40 + 2^17
   (more than half a unit), a 23-bit one down to 2^40; the IEEE double keeps it. */
static volatile long long wide = 1099511693313LL;
static volatile unsigned long long uwide = 18446744073709551615ULL;

static void exact_values(void)
{
    int i;
    for (i = 0; i < 8; i++) {
        check("sint64 to float", same_float((float)sv[i], (float)exact[i]));
        check("sint64 to double", same_double((double)sv[i], exact[i]));
        check("float to sint64", (long long)(float)exact[i] == sv[i]);
        check("double to sint64", (long long)exact[i] == sv[i]);
    }
    for (i = 0; i < 4; i++) {
        check("uint64 to float", same_float((float)uv[i], (float)uexact[i]));
        check("double to uint64", (unsigned long long)uexact[i] == uv[i]);
    }
}

static void saturation_and_truncation(void)
{
    check("float 2^63 to uint64", (unsigned long long)f_two63 == 9223372036854775808ULL);
    check("float 2^63 to sint64 saturates", (long long)f_two63 == 9223372036854775807LL);
    check("big to sint64 saturates", (long long)f_big == 9223372036854775807LL);
    check("-big to sint64 saturates", (long long)f_neg_big == -9223372036854775807LL - 1);
    check("big to uint64 saturates", (unsigned long long)f_big == 18446744073709551615ULL);
    check("negative to uint64 is 0", (unsigned long long)f_neg_big == 0);
    check("double big to sint64", (long long)d_big == 9223372036854775807LL);
    check("truncation toward zero", (long long)f_frac == -2 && (long long)d_frac == 123456);
    check("negative double to uint64", (unsigned long long)d_neg == 0);
}

static void rounding(void)
{
#if defined(__IEEEFP__) || defined(__MSFP4__)
    check("rounded to float", same_float((float)wide, 1099511758848.0f));  /* 24 bits: 2^40 + 2^17 */
#else
    check("rounded to float", same_float((float)wide, 1099511627776.0f));  /* 23 bits: 2^40 */
#endif
    check("all ones to float is 2^64", same_float((float)uwide, 18446744073709551616.0f));
    check("folded like the runtime", same_float((float)wide, (float)1099511693313LL) &&
                                         same_double((double)wide, (double)1099511693313LL));
#ifdef __IEEEFP__
    check("exact in double", same_double((double)wide, 1099511693313.0));
#endif
}

int main(void)
{
    exact_values();
    saturation_and_truncation();
    rounding();
    print_str(failures ? "failed\n" : "ok\n");
    return failures;
}
