/* The formatter of the printf family: parses each conversion directive and
   writes integers, characters, strings and pointers; floating conversions go to a
   formatter that the caller chooses, so that programs without them do not link the
   floating code. Values are converted in 16-bit arithmetic when they fit, in 32-bit
   arithmetic for long values and in 64-bit arithmetic only for long long ones. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "format.h"

static const char lower_digits[] = "0123456789abcdef";
static const char upper_digits[] = "0123456789ABCDEF";

/* Room for the digits of a 64-bit value in octal. */
#define DIGITS_MAX 23

int __pad_before(struct __sink *out, const struct __spec *spec, int sign, const char *prefix,
                 int zeros, int body_length)
{
    int prefix_length = (int)strlen(prefix);
    int pad = spec->width - (sign != 0) - prefix_length - zeros - body_length;
    if (pad < 0)
        pad = 0;
    if (!(spec->flags & (__F_LEFT | __F_ZERO)))
        __sink_repeat(out, ' ', pad);
    if (sign)
        __sink_put(out, sign);
    __sink_text(out, prefix, prefix_length);
    if ((spec->flags & (__F_LEFT | __F_ZERO)) == __F_ZERO)
        __sink_repeat(out, '0', pad);
    __sink_repeat(out, '0', zeros);
    return spec->flags & __F_LEFT ? pad : 0;
}

/* Writes the digits of `value` backwards from `end`; returns the first digit.
   `shift` is log2(base) for the bases 8 and 16, 0 for base 10. */
static char *digits_small(unsigned int value, char *end, unsigned int base, int shift,
                          const char *digits)
{
    while (value != 0) {
        if (shift) {
            *--end = digits[value & (base - 1)];
            value >>= shift;
        } else {
            *--end = digits[value % 10];
            value /= 10;
        }
    }
    return end;
}

static char *digits_long(unsigned long value, char *end, unsigned int base, int shift,
                         const char *digits)
{
    while (value > 0xffffUL) {
        if (shift) {
            *--end = digits[(unsigned int)value & (base - 1)];
            value >>= shift;
        } else {
            *--end = digits[(unsigned int)(value % 10)];
            value /= 10;
        }
    }
    return digits_small((unsigned int)value, end, base, shift, digits);
}

/* `end` comes first: kelp's code generator loses the argument that arrives in A
   when a long long parameter comes before it. */
static char *digits_long_long(char *end, unsigned long long value, unsigned int base,
                              int shift, const char *digits)
{
    while (value > 0xffffffffULL) {
        if (shift) {
            *--end = digits[(unsigned int)value & (base - 1)];
            value >>= shift;
        } else {
            *--end = digits[(unsigned int)(value % 10)];
            value /= 10;
        }
    }
    return digits_long((unsigned long)value, end, base, shift, digits);
}

/* The length modifier of z and t: that of the type's size. */
static int length_of_size(size_t size)
{
    if (size == sizeof(long long))
        return __LEN_LLONG;
    if (size == sizeof(long))
        return __LEN_LONG;
    return __LEN_INT;
}

/* An integer argument: its magnitude and whether it is negative (signed
   conversions only). Values of at most 32 bits use `small`. */
struct integer_argument {
    unsigned long small;
    unsigned long long wide;
    int is_wide;
    int negative;
};

static void fetch_signed(struct integer_argument *arg, int length, va_list *args)
{
    long value;
    arg->is_wide = 0;
    if (length == __LEN_LLONG) {
        long long wide = va_arg(*args, long long);
        arg->is_wide = 1;
        arg->negative = wide < 0;
        arg->wide = arg->negative ? 0 - (unsigned long long)wide : (unsigned long long)wide;
        return;
    }
    if (length == __LEN_LONG)
        value = va_arg(*args, long);
    else if (length == __LEN_SHORT)
        value = (short)va_arg(*args, int);
    else if (length == __LEN_CHAR)
        value = (signed char)va_arg(*args, int);
    else
        value = va_arg(*args, int);
    arg->negative = value < 0;
    arg->small = arg->negative ? 0 - (unsigned long)value : (unsigned long)value;
}

static void fetch_unsigned(struct integer_argument *arg, int length, va_list *args)
{
    arg->is_wide = 0;
    arg->negative = 0;
    if (length == __LEN_LLONG) {
        arg->wide = va_arg(*args, unsigned long long);
        arg->is_wide = 1;
    } else if (length == __LEN_LONG) {
        arg->small = va_arg(*args, unsigned long);
    } else if (length == __LEN_SHORT) {
        arg->small = (unsigned short)va_arg(*args, unsigned int);
    } else if (length == __LEN_CHAR) {
        arg->small = (unsigned char)va_arg(*args, unsigned int);
    } else {
        arg->small = va_arg(*args, unsigned int);
    }
}

/* The base of an integer conversion, log2 of it for 8 and 16 (0 for 10) and the
   digits. */
struct radix {
    unsigned int base;
    int shift;
    const char *digits;
};

static void radix_of(char conversion, struct radix *r)
{
    r->base = 10;
    r->shift = 0;
    r->digits = conversion == 'X' ? upper_digits : lower_digits;
    if (conversion == 'o') {
        r->base = 8;
        r->shift = 3;
    } else if (conversion == 'x' || conversion == 'X' || conversion == 'p') {
        r->base = 16;
        r->shift = 4;
    }
}

static int is_zero(const struct integer_argument *arg)
{
    return arg->is_wide ? arg->wide == 0 : arg->small == 0;
}

/* '-', '+', ' ' or 0 (none). */
static int sign_of(const struct __spec *spec, const struct integer_argument *arg)
{
    if (arg->negative)
        return '-';
    if (spec->conversion != 'd' && spec->conversion != 'i')
        return 0;
    return spec->flags & __F_PLUS ? '+' : spec->flags & __F_SPACE ? ' ' : 0;
}

/* "0x" for %p and for %#x of a nonzero value. */
static const char *prefix_of(const struct __spec *spec, const struct integer_argument *arg)
{
    char conversion = spec->conversion;
    if (conversion == 'p' || ((spec->flags & __F_ALT) && !is_zero(arg) && conversion == 'x'))
        return "0x";
    if ((spec->flags & __F_ALT) && !is_zero(arg) && conversion == 'X')
        return "0X";
    return "";
}

/* The leading zeros that the precision asks for, and for %#o the one that makes
   the first digit a zero. */
static int leading_zeros(const struct __spec *spec, const char *first, int length)
{
    int precision = spec->precision < 0 ? 1 : spec->precision;
    int zeros = precision > length ? precision - length : 0;
    if (spec->conversion == 'o' && (spec->flags & __F_ALT) && zeros == 0 &&
        (length == 0 || *first != '0'))
        zeros = 1;
    return zeros;
}

/* A precision turns the 0 flag off. */
static void write_integer(struct __sink *out, const struct __spec *given,
                          const struct integer_argument *arg)
{
    char buffer[DIGITS_MAX];
    char *end = buffer + DIGITS_MAX;
    char *first;
    struct __spec spec = *given;
    struct radix r;
    int length, right;
    if (spec.precision >= 0)
        spec.flags &= ~__F_ZERO;
    radix_of(spec.conversion, &r);
    if (arg->is_wide)
        first = digits_long_long(end, arg->wide, r.base, r.shift, r.digits);
    else
        first = digits_long(arg->small, end, r.base, r.shift, r.digits);
    length = (int)(end - first);
    right = __pad_before(out, &spec, sign_of(&spec, arg), prefix_of(&spec, arg),
                         leading_zeros(&spec, first, length), length);
    __sink_text(out, first, length);
    __sink_repeat(out, ' ', right);
}

static void write_string(struct __sink *out, const struct __spec *spec, const char *s)
{
    int length = 0;
    int right;
    if (s == NULL)
        s = "(null)";
    while (s[length] && (spec->precision < 0 || length < spec->precision))
        ++length;
    right = __pad_before(out, spec, 0, "", 0, length);
    __sink_text(out, s, length);
    __sink_repeat(out, ' ', right);
}

static void write_char(struct __sink *out, const struct __spec *spec, int c)
{
    int right = __pad_before(out, spec, 0, "", 0, 1);
    __sink_put(out, c);
    __sink_repeat(out, ' ', right);
}

/* %n stores the count so far in an integer of the modifier's size. */
static void store_count(const struct __spec *spec, int count, va_list *args)
{
    switch (spec->length) {
    case __LEN_CHAR: *va_arg(*args, signed char *) = (signed char)count; break;
    case __LEN_SHORT: *va_arg(*args, short *) = (short)count; break;
    case __LEN_LONG: *va_arg(*args, long *) = count; break;
    case __LEN_LLONG: *va_arg(*args, long long *) = count; break;
    default: *va_arg(*args, int *) = count; break;
    }
}

static const char *parse_flags(const char *p, struct __spec *spec)
{
    for (;; ++p) {
        switch (*p) {
        case '-': spec->flags |= __F_LEFT; break;
        case '+': spec->flags |= __F_PLUS; break;
        case ' ': spec->flags |= __F_SPACE; break;
        case '#': spec->flags |= __F_ALT; break;
        case '0': spec->flags |= __F_ZERO; break;
        default: return p;
        }
    }
}

/* Reads the decimal digits at *p (0 when there are none); values stop growing at
   1000 or more (so at most 9999), so that no width overflows a 16-bit int. */
static int parse_decimal(const char **p)
{
    int value = 0;
    for (; **p >= '0' && **p <= '9'; ++*p)
        if (value < 1000)
            value = value * 10 + (**p - '0');
    return value;
}

const char *__parse_length(const char *p, struct __spec *spec)
{
    spec->length = __LEN_INT;
    switch (*p) {
    case 'h':
        if (p[1] == 'h') {
            spec->length = __LEN_CHAR;
            return p + 2;
        }
        spec->length = __LEN_SHORT;
        return p + 1;
    case 'l':
        if (p[1] == 'l') {
            spec->length = __LEN_LLONG;
            return p + 2;
        }
        spec->length = __LEN_LONG;
        return p + 1;
    case 'j': spec->length = __LEN_LLONG; return p + 1;
    case 'z': spec->length = length_of_size(sizeof(size_t)); return p + 1;
    case 't': spec->length = length_of_size(sizeof(ptrdiff_t)); return p + 1;
    case 'L': spec->length = __LEN_LDBL; return p + 1;
    default: return p;
    }
}

/* Parses the conversion directive after a %; returns the position after it. A * takes
   an int argument: a negative width means the - flag, a negative precision none. */
static const char *parse_spec(const char *p, struct __spec *spec, va_list *args)
{
    spec->flags = 0;
    p = parse_flags(p, spec);
    if (*p == '*') {
        ++p;
        spec->width = va_arg(*args, int);
        if (spec->width < 0) {
            spec->flags |= __F_LEFT;
            spec->width = spec->width < -32767 ? 32767 : -spec->width;
        }
    } else {
        spec->width = parse_decimal(&p);
    }
    spec->precision = -1;
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            spec->precision = va_arg(*args, int);
            if (spec->precision < 0)
                spec->precision = -1;
        } else {
            spec->precision = parse_decimal(&p);
        }
    }
    p = __parse_length(p, spec);
    spec->conversion = *p;
    return *p ? p + 1 : p;
}

/* Without a floating formatter a floating argument is skipped and shown as "?". */
static void skip_float(struct __sink *out, const struct __spec *spec, va_list *args)
{
    if (spec->length == __LEN_LDBL)
        (void)va_arg(*args, long double);
    else
        (void)va_arg(*args, double);
    write_char(out, spec, '?');
}

static void convert(struct __sink *out, const struct __spec *spec, va_list *args,
                    __float_formatter floats)
{
    struct integer_argument arg;
    struct __spec pointer_spec;
    switch (spec->conversion) {
    case 'd':
    case 'i':
        fetch_signed(&arg, spec->length, args);
        write_integer(out, spec, &arg);
        break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        fetch_unsigned(&arg, spec->length, args);
        write_integer(out, spec, &arg);
        break;
    case 'p':
        pointer_spec = *spec;
        pointer_spec.flags &= ~(__F_PLUS | __F_SPACE);
        arg.small = (unsigned long)(uintptr_t)va_arg(*args, void *);
        arg.is_wide = 0;
        arg.negative = 0;
        write_integer(out, &pointer_spec, &arg);
        break;
    case 'c':
        write_char(out, spec, (unsigned char)va_arg(*args, int));
        break;
    case 's':
        write_string(out, spec, va_arg(*args, const char *));
        break;
    case 'n':
        store_count(spec, out->count, args);
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        if (floats)
            floats(out, spec, args);
        else
            skip_float(out, spec, args);
        break;
    case '%':
        __sink_put(out, '%');
        break;
    default:
        /* Unknown conversion: the character itself. */
        if (spec->conversion)
            __sink_put(out, spec->conversion);
        break;
    }
}

int __format(struct __sink *out, const char *format, va_list *args, __float_formatter floats)
{
    struct __spec spec;
    while (*format) {
        if (*format != '%') {
            __sink_put(out, *format++);
            continue;
        }
        format = parse_spec(format + 1, &spec, args);
        convert(out, &spec, args, floats);
    }
    return out->count;
}
