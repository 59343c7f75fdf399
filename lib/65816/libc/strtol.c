/* String to integer conversions: strtol, strtoul, strtoll, strtoull, atoi, atol,
   atoll. Each skips white space, reads an optional sign and the digits of the base
   (base 0: a "0x" prefix selects 16, a leading 0 selects 8, else 10; base 16 also
   accepts "0x"), and on overflow returns the limit of its type with errno ERANGE.
   The 32-bit conversions never use 64-bit arithmetic, which is slow on the 65816. */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

/* Where the digits start, with the sign and the base that apply to them. */
struct number_start {
    const char *digits;
    int negative;
    int base;
};

static int digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

/* Returns 0 for a base outside 0 and 2-36. */
static int scan_number_start(const char *s, int base, struct number_start *start)
{
    if (base < 0 || base == 1 || base > 36)
        return 0;
    while (isspace((unsigned char)*s))
        ++s;
    start->negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    if ((base == 0 || base == 16) && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        digit_value((unsigned char)s[2]) < 16) {
        s += 2;
        base = 16;
    } else if (base == 0) {
        base = *s == '0' ? 8 : 10;
    }
    start->digits = s;
    start->base = base;
    return 1;
}

/* Reads the digits of `start` as a magnitude of at most `limit`; on overflow the
   result is `limit` and *overflow is set. *end is the first unused character, or
   the start of the string when there is no digit. */
static unsigned long read_magnitude(const struct number_start *start, unsigned long limit,
                                    const char *s, char **end, int *overflow)
{
    unsigned long base = (unsigned long)start->base;
    unsigned long cutoff = limit / base;
    unsigned long cutlim = limit % base;
    unsigned long value = 0;
    const char *p = start->digits;
    unsigned long d;
    *overflow = 0;
    for (; (d = (unsigned long)digit_value((unsigned char)*p)) < base; ++p) {
        if (*overflow || value > cutoff || (value == cutoff && d > cutlim))
            *overflow = 1;
        else
            value = value * base + d;
    }
    if (end)
        *end = (char *)(p == start->digits ? s : p);
    return *overflow ? limit : value;
}

static unsigned long long read_magnitude_ll(const struct number_start *start,
                                            unsigned long long limit, const char *s,
                                            char **end, int *overflow)
{
    unsigned long long base = (unsigned long long)start->base;
    unsigned long long cutoff = limit / base;
    unsigned long long cutlim = limit % base;
    unsigned long long value = 0;
    const char *p = start->digits;
    unsigned long long d;
    *overflow = 0;
    for (; (d = (unsigned long long)digit_value((unsigned char)*p)) < base; ++p) {
        if (*overflow || value > cutoff || (value == cutoff && d > cutlim))
            *overflow = 1;
        else
            value = value * base + d;
    }
    if (end)
        *end = (char *)(p == start->digits ? s : p);
    return *overflow ? limit : value;
}

static void no_number(const char *s, char **end)
{
    errno = EINVAL;
    if (end)
        *end = (char *)s;
}

long strtol(const char *s, char **end, int base)
{
    struct number_start start;
    unsigned long magnitude;
    int overflow;
    if (!scan_number_start(s, base, &start)) {
        no_number(s, end);
        return 0;
    }
    magnitude = read_magnitude(&start, start.negative ? (unsigned long)LONG_MAX + 1 : LONG_MAX,
                               s, end, &overflow);
    if (overflow) {
        errno = ERANGE;
        return start.negative ? LONG_MIN : LONG_MAX;
    }
    return start.negative ? (long)(0 - magnitude) : (long)magnitude;
}

/* A minus sign negates the value in unsigned arithmetic, as ISO C says (written
   so that it also wraps at 32 bits where unsigned long is wider). */
unsigned long strtoul(const char *s, char **end, int base)
{
    struct number_start start;
    unsigned long magnitude;
    int overflow;
    if (!scan_number_start(s, base, &start)) {
        no_number(s, end);
        return 0;
    }
    magnitude = read_magnitude(&start, ULONG_MAX, s, end, &overflow);
    if (overflow) {
        errno = ERANGE;
        return ULONG_MAX;
    }
    return start.negative && magnitude != 0 ? ULONG_MAX - (magnitude - 1) : magnitude;
}

long long strtoll(const char *s, char **end, int base)
{
    struct number_start start;
    unsigned long long magnitude;
    int overflow;
    if (!scan_number_start(s, base, &start)) {
        no_number(s, end);
        return 0;
    }
    magnitude = read_magnitude_ll(
        &start, start.negative ? (unsigned long long)LLONG_MAX + 1 : LLONG_MAX, s, end,
        &overflow);
    if (overflow) {
        errno = ERANGE;
        return start.negative ? LLONG_MIN : LLONG_MAX;
    }
    return start.negative ? (long long)(0 - magnitude) : (long long)magnitude;
}

unsigned long long strtoull(const char *s, char **end, int base)
{
    struct number_start start;
    unsigned long long magnitude;
    int overflow;
    if (!scan_number_start(s, base, &start)) {
        no_number(s, end);
        return 0;
    }
    magnitude = read_magnitude_ll(&start, ULLONG_MAX, s, end, &overflow);
    if (overflow) {
        errno = ERANGE;
        return ULLONG_MAX;
    }
    return start.negative ? 0 - magnitude : magnitude;
}

int atoi(const char *s)
{
    return (int)strtol(s, NULL, 10);
}

long atol(const char *s)
{
    return strtol(s, NULL, 10);
}

long long atoll(const char *s)
{
    return strtoll(s, NULL, 10);
}
