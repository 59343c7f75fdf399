/* The floating conversions of printf: %e %E %f %F %g %G.

   The decimal digits come from a fixed-point form of the value: its integer part
   and its fraction scaled by 2^28 in unsigned longs (2^60 in unsigned long longs
   for the host's 8-byte doubles), so the digits of a value from 1 up to the range
   of that integer are exact: 16 (24) significant digits are taken. Other
   values are first scaled by powers of ten into [1, 10), which rounds (truncates,
   in the default format): their digits from the seventh (sixteenth) on may differ
   from the exact value. The digit string is then rounded, half up, to the digits
   the conversion shows; digits past those taken print as zeros. */
#include <float.h>

#include "format.h"

#ifdef __LIBC_NO_FLOAT

/* A configuration without a floating-point runtime: the argument is skipped. */
void __format_float(struct __sink *out, const struct __spec *spec, va_list *args)
{
    int right;
    if (spec->length == __LEN_LDBL)
        (void)va_arg(*args, long double);
    else
        (void)va_arg(*args, double);
    right = __pad_before(out, spec, 0, "", 0, 1);
    __sink_put(out, '?');
    __sink_repeat(out, ' ', right);
}

#else

/* The 8-byte doubles of the host take 64-bit words; the 65816's runtime converts
   floating values only to and from 32-bit integers, so there 32-bit words serve every
   format (with ieee doubles: exact digits up to 2^32 and 28 bits of fraction). */
#if DBL_MANT_DIG > 24 && !defined(__65816__)
typedef unsigned long long digit_word;
#define TAKEN_DIGITS 24
#define FRACTION_BITS 60
#define FRACTION_SCALE 1152921504606846976.0 /* 2^60 */
#define WORD_LIMIT 18446744073709551616.0    /* 2^64 */
#else
typedef unsigned long digit_word;
#define TAKEN_DIGITS 16
#define FRACTION_BITS 28
#define FRACTION_SCALE 268435456.0 /* 2^28 */
#define WORD_LIMIT 4294967296.0    /* 2^32 */
#endif

/* Powers 10^(2^i), largest first, as far as the format reaches. */
static const double powers_up[] = {
#if DBL_MAX_10_EXP >= 256
    1e256, 1e128, 1e64,
#endif
    1e32, 1e16, 1e8, 1e4, 1e2, 1e1,
};
static const double powers_down[] = {
#if DBL_MAX_10_EXP >= 256
    1e-256, 1e-128, 1e-64,
#endif
    1e-32, 1e-16, 1e-8, 1e-4, 1e-2, 1e-1,
};
#define POWER_COUNT ((int)(sizeof powers_up / sizeof powers_up[0]))

/* The decimal form d0.d1d2... * 10^exponent of a value; digits past `count` are
   zeros (count 0: the value is zero). */
struct decimal {
    char digits[TAKEN_DIGITS];
    int count;
    int exponent;
};

static char digit_at(const struct decimal *d, int i)
{
    return i >= 0 && i < d->count ? d->digits[i] : '0';
}

/* Scales a positive value into [1, 10): large ones are divided by the powers of
   ten (exact numbers, unlike their reciprocals), small ones multiplied. */
static double scale_to_unit(double value, int *exponent)
{
    int i;
    int step = 1 << (POWER_COUNT - 1);
    *exponent = 0;
    for (i = 0; i < POWER_COUNT; ++i, step >>= 1) {
        while (value >= powers_up[i]) {
            value /= powers_up[i];
            *exponent += step;
        }
    }
    step = 1 << (POWER_COUNT - 1);
    for (i = 0; i < POWER_COUNT; ++i, step >>= 1) {
        while (value < powers_down[i]) {
            value *= powers_up[i];
            *exponent -= step;
        }
    }
    if (value < 1.0) {
        value *= 10.0;
        *exponent -= 1;
    }
    return value;
}

/* Appends the digits of the integer part (at least 1) and counts them in the
   exponent. */
static void append_whole_digits(struct decimal *d, digit_word whole)
{
    char text[24];
    int n = 0;
    do {
        text[n++] = (char)('0' + (int)(whole % 10));
        whole /= 10;
    } while (whole != 0);
    d->exponent += n - 1;
    while (n > 0 && d->count < TAKEN_DIGITS)
        d->digits[d->count++] = text[--n];
}

/* Appends the digits of a fraction in fixed point (FRACTION_BITS bits). */
static void append_fraction_digits(struct decimal *d, digit_word fraction)
{
    digit_word mask = ((digit_word)1 << FRACTION_BITS) - 1;
    while (fraction != 0 && d->count < TAKEN_DIGITS) {
        fraction *= 10;
        d->digits[d->count++] = (char)('0' + (int)(fraction >> FRACTION_BITS));
        fraction &= mask;
    }
}

static void to_decimal(double value, struct decimal *d)
{
    digit_word whole;
    d->exponent = 0;
    d->count = 0;
    if (value == 0.0)
        return;
    if (value < 1.0 || value >= WORD_LIMIT)
        value = scale_to_unit(value, &d->exponent);
    whole = (digit_word)value;
    append_whole_digits(d, whole);
    append_fraction_digits(d, (digit_word)((value - (double)whole) * FRACTION_SCALE));
    while (d->count > 0 && d->digits[d->count - 1] == '0')
        --d->count;
}

/* Rounds to `keep` significant digits (keep <= 0: to a unit above the first). */
static void round_decimal(struct decimal *d, int keep)
{
    int i;
    if (keep >= d->count)
        return;
    if (keep < 0 || d->digits[keep] < '5') {
        d->count = keep < 0 ? 0 : keep;
    } else {
        for (i = keep - 1; i >= 0 && d->digits[i] == '9'; --i)
            ;
        if (i < 0) {
            d->digits[0] = '1';
            d->count = 1;
            d->exponent += 1;
            return;
        }
        d->digits[i] += 1;
        d->count = i + 1;
    }
    while (d->count > 0 && d->digits[d->count - 1] == '0')
        --d->count;
}

static int exponent_length(int exponent)
{
    if (exponent < 0)
        exponent = -exponent;
    return exponent >= 100 ? 3 : 2;
}

static void write_exponent(struct __sink *out, int exponent, char letter)
{
    int length = exponent_length(exponent);
    __sink_put(out, letter);
    __sink_put(out, exponent < 0 ? '-' : '+');
    if (exponent < 0)
        exponent = -exponent;
    if (length == 3)
        __sink_put(out, '0' + exponent / 100);
    __sink_put(out, '0' + exponent / 10 % 10);
    __sink_put(out, '0' + exponent % 10);
}

/* What a conversion writes after the sign: `fraction` digits after the point,
   in exponent form or not. */
struct layout {
    int exponent_form;
    int fraction;
    int point;
};

static int body_length(const struct decimal *d, const struct layout *l)
{
    int length = l->fraction + (l->point ? 1 : 0);
    if (l->exponent_form)
        return length + 1 + 2 + exponent_length(d->exponent);
    return length + (d->exponent >= 0 ? d->exponent + 1 : 1);
}

static void write_body(struct __sink *out, const struct decimal *d, const struct layout *l,
                       char exponent_letter)
{
    int i;
    if (l->exponent_form) {
        __sink_put(out, digit_at(d, 0));
        if (l->point)
            __sink_put(out, '.');
        for (i = 1; i <= l->fraction; ++i)
            __sink_put(out, digit_at(d, i));
        write_exponent(out, d->exponent, exponent_letter);
        return;
    }
    if (d->exponent < 0)
        __sink_put(out, '0');
    for (i = 0; i <= d->exponent; ++i)
        __sink_put(out, digit_at(d, i));
    if (l->point)
        __sink_put(out, '.');
    for (i = 1; i <= l->fraction; ++i)
        __sink_put(out, digit_at(d, d->exponent + i));
}

/* Chooses the form of %g and rounds to its significant digits; without # the
   trailing zeros of the fraction are dropped. */
static void layout_general(struct decimal *d, const struct __spec *spec, int precision,
                           struct layout *l)
{
    int significant = precision == 0 ? 1 : precision;
    int shown;
    round_decimal(d, significant);
    l->exponent_form = d->exponent < -4 || d->exponent >= significant;
    l->fraction = l->exponent_form ? significant - 1 : significant - 1 - d->exponent;
    if (!(spec->flags & __F_ALT)) {
        shown = l->exponent_form ? d->count - 1 : d->count - 1 - d->exponent;
        if (shown < 0)
            shown = 0;
        if (shown < l->fraction)
            l->fraction = shown;
    }
    l->point = l->fraction > 0 || (spec->flags & __F_ALT);
}

static void write_special(struct __sink *out, const struct __spec *spec, int sign,
                          const char *text)
{
    struct __spec plain = *spec;
    int right;
    plain.flags &= ~__F_ZERO;
    right = __pad_before(out, &plain, sign, "", 0, 3);
    __sink_text(out, text, 3);
    __sink_repeat(out, ' ', right);
}

void __format_float(struct __sink *out, const struct __spec *spec, va_list *args)
{
    double value;
    struct decimal d;
    struct layout l;
    char c = spec->conversion;
    int upper = c == 'E' || c == 'F' || c == 'G';
    int precision = spec->precision < 0 ? 6 : spec->precision;
    int sign = 0;
    int right;
    if (spec->length == __LEN_LDBL)
        value = (double)va_arg(*args, long double);
    else
        value = va_arg(*args, double);
    if (spec->flags & (__F_PLUS | __F_SPACE))
        sign = spec->flags & __F_PLUS ? '+' : ' ';
    /* A NaN is shown without its sign (which no comparison can tell). */
    if (value != value) {
        write_special(out, spec, sign, upper ? "NAN" : "nan");
        return;
    }
    if (value < 0) {
        value = -value;
        sign = '-';
    }
    if (value > DBL_MAX) {
        write_special(out, spec, sign, upper ? "INF" : "inf");
        return;
    }
    to_decimal(value, &d);
    if (c == 'g' || c == 'G') {
        layout_general(&d, spec, precision, &l);
    } else {
        l.exponent_form = c == 'e' || c == 'E';
        round_decimal(&d, l.exponent_form ? precision + 1 : d.exponent + 1 + precision);
        l.fraction = precision;
        l.point = precision > 0 || (spec->flags & __F_ALT);
    }
    if (d.count == 0 && l.exponent_form)
        d.exponent = 0;
    right = __pad_before(out, spec, sign, "", 0, body_length(&d, &l));
    write_body(out, &d, &l, upper ? 'E' : 'e');
    __sink_repeat(out, ' ', right);
}

#endif
