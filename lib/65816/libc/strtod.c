/* strtod, strtof, strtold and atof: an optional sign, decimal digits with an
   optional point and an optional exponent, or "inf", "infinity" and "nan" where the
   format has them. The digits are gathered in an integer (those past the ones that
   fit only count in the exponent) and scaled by powers of ten once; results beyond
   the range give the largest value (or infinity) and errno ERANGE. */
#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <stdlib.h>

#ifndef __LIBC_NO_FLOAT

/* 64-bit integers for the host's 8-byte doubles; the 65816's runtime converts only
   32-bit integers to floating values. */
#if DBL_MANT_DIG > 24 && !defined(__65816__)
typedef unsigned long long mantissa_word;
#define MANTISSA_DIGITS 19
#else
typedef unsigned long mantissa_word;
#define MANTISSA_DIGITS 9
#endif

static const double powers[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32,
#if DBL_MAX_10_EXP >= 256
                                1e64, 1e128, 1e256,
#endif
};
#define POWER_COUNT ((int)(sizeof powers / sizeof powers[0]))

/* 10^exponent times value; 0 < exponent below 2^POWER_COUNT. */
static double scale_up(double value, int exponent)
{
    int i;
    for (i = 0; i < POWER_COUNT && exponent != 0; ++i, exponent >>= 1)
        if (exponent & 1)
            value *= powers[i];
    return value;
}

static double scale_down(double value, int exponent)
{
    int i;
    for (i = 0; i < POWER_COUNT && exponent != 0; ++i, exponent >>= 1)
        if (exponent & 1)
            value /= powers[i];
    return value;
}

#if defined(__IEEEFP__) || DBL_MANT_DIG > 24

static int matches_word(const char *s, const char *word)
{
    for (; *word; ++s, ++word)
        if (tolower((unsigned char)*s) != *word)
            return 0;
    return 1;
}

/* "inf", "infinity" or "nan": the characters they take, or 0. */
static int special_value(const char *s, double *value)
{
    if (matches_word(s, "infinity")) {
        *value = DBL_MAX * 2.0;
        return 8;
    }
    if (matches_word(s, "inf")) {
        *value = DBL_MAX * 2.0;
        return 3;
    }
    if (matches_word(s, "nan")) {
        *value = 0.0;
        *value = *value / *value;
        return 3;
    }
    return 0;
}

#else

/* The 4-byte formats have neither infinities nor NaNs. */
static int special_value(const char *s, double *value)
{
    return 0;
}

#endif

/* Reads an exponent ("e", sign, digits) at s; returns the characters used (0 when
   there is none). */
static int read_exponent(const char *s, int *exponent)
{
    const char *p = s + 1;
    int negative = 0;
    int value = 0;
    if (*s != 'e' && *s != 'E')
        return 0;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!isdigit((unsigned char)*p))
        return 0;
    for (; isdigit((unsigned char)*p); ++p)
        if (value < 1000) /* 9999 is beyond every range; no 16-bit overflow */
            value = value * 10 + (*p - '0');
    *exponent = negative ? -value : value;
    return (int)(p - s);
}

double strtod(const char *s, char **end)
{
    const char *p = s;
    mantissa_word mantissa = 0;
    int taken = 0, exponent = 0, digits = 0, exponent_part = 0, negative;
    double value;
    while (isspace((unsigned char)*p))
        ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (special_value(p, &value) != 0) {
        p += special_value(p, &value);
        if (end)
            *end = (char *)p;
        return negative ? -value : value;
    }
    for (; isdigit((unsigned char)*p); ++p, ++digits) {
        if (taken < MANTISSA_DIGITS && (mantissa != 0 || *p != '0')) {
            mantissa = mantissa * 10 + (mantissa_word)(*p - '0');
            ++taken;
        } else if (mantissa != 0) {
            ++exponent;
        }
    }
    if (*p == '.') {
        for (++p; isdigit((unsigned char)*p); ++p, ++digits) {
            if (taken < MANTISSA_DIGITS && (mantissa != 0 || *p != '0')) {
                mantissa = mantissa * 10 + (mantissa_word)(*p - '0');
                ++taken;
                --exponent;
            } else if (mantissa == 0) {
                --exponent;
            }
        }
    }
    if (digits == 0) {
        if (end)
            *end = (char *)s;
        return 0.0;
    }
    p += read_exponent(p, &exponent_part);
    if (end)
        *end = (char *)p;
    if (mantissa == 0)
        return negative ? -0.0 : 0.0;
    exponent += exponent_part;
    value = (double)mantissa;
    if (exponent + taken - 1 > DBL_MAX_10_EXP) {
        errno = ERANGE;
        value = DBL_MAX;
    } else if (exponent + taken - 1 < DBL_MIN_10_EXP - 1) {
        errno = ERANGE;
        value = 0.0;
    } else if (exponent > 0) {
        value = scale_up(value, exponent);
    } else if (exponent < 0) {
        value = scale_down(value, -exponent);
    }
    return negative ? -value : value;
}

#else

/* A configuration without a floating-point runtime reads no number. */
double strtod(const char *s, char **end)
{
    if (end)
        *end = (char *)s;
    return 0.0;
}

#endif

float strtof(const char *s, char **end)
{
    return (float)strtod(s, end);
}

long double strtold(const char *s, char **end)
{
    return strtod(s, end);
}

double atof(const char *s)
{
    return strtod(s, NULL);
}
