/* The scanf family: sscanf, vsscanf, scanf, vscanf, fscanf and vfscanf, with the
   conversions d i o u x X c s [ n p %% and e f g, *, widths and the length
   modifiers hh h l ll j z t L.

   Input comes from a string or a stream, read one character ahead. A number is
   gathered as the longest prefix that fits its syntax (at most the width, and 47
   characters) and converted by strtoll, strtoull or strtod. A stream gives back
   only the character that ends a field, so an incomplete number ("0x" without a
   digit, "1e" without an exponent) is a matching failure and keeps what it read;
   "inf" and "nan" are not read. */
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "format.h"

struct scanner {
    const char *string; /* the input of sscanf, else null */
    FILE *stream;       /* the input of fscanf and scanf */
    int assigned;
    int consumed;       /* characters read so far, for %n */
};

/* ---- reading ---- */

/* The next character, left in the input; EOF at the end. */
static int peek_char(struct scanner *in)
{
    int c;
    if (in->string)
        return *in->string ? (unsigned char)*in->string : EOF;
    c = fgetc(in->stream);
    if (c != EOF)
        ungetc(c, in->stream);
    return c;
}

/* Consumes the character that peek_char showed. */
static void take_char(struct scanner *in)
{
    if (in->string)
        ++in->string;
    else
        fgetc(in->stream);
    ++in->consumed;
}

static void skip_space(struct scanner *in)
{
    int c;
    while ((c = peek_char(in)) != EOF && isspace(c))
        take_char(in);
}

/* ---- numbers ---- */

/* The text of a number being gathered, at most `limit` characters. */
struct field {
    char text[48];
    int length;
    int limit;
};

/* Takes the next character into the field when `accept` says it fits. */
static int take_if(struct scanner *in, struct field *f, int (*accept)(int c, int base),
                   int base)
{
    int c = peek_char(in);
    if (f->length >= f->limit || c == EOF || !accept(c, base))
        return 0;
    f->text[f->length++] = (char)c;
    f->text[f->length] = 0;
    take_char(in);
    return 1;
}

/* The character classes of number syntax (the base matters for digits only). */
static int is_sign(int c, int base)
{
    return c == '+' || c == '-';
}

static int is_zero(int c, int base)
{
    return c == '0';
}

static int is_digit_of(int c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0' < base;
    if (base != 16)
        return 0;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static int is_x(int c, int base)
{
    return c == 'x' || c == 'X';
}

static int is_point(int c, int base)
{
    return c == '.';
}

static int is_e(int c, int base)
{
    return c == 'e' || c == 'E';
}

static void start_field(struct field *f, int width)
{
    f->length = 0;
    f->text[0] = 0;
    f->limit = width > 0 && width < (int)sizeof f->text - 1 ? width : (int)sizeof f->text - 1;
}

/* Gathers an integer of the base (0: with the prefix rules of strtol). */
static void gather_integer(struct scanner *in, struct field *f, int base)
{
    take_if(in, f, is_sign, base);
    if ((base == 0 || base == 16) && take_if(in, f, is_zero, base)) {
        if (take_if(in, f, is_x, base))
            base = 16;
        else if (base == 0)
            base = 8;
    }
    if (base == 0)
        base = 10;
    while (take_if(in, f, is_digit_of, base))
        ;
}

static void gather_float(struct scanner *in, struct field *f)
{
    take_if(in, f, is_sign, 10);
    while (take_if(in, f, is_digit_of, 10))
        ;
    if (take_if(in, f, is_point, 10))
        while (take_if(in, f, is_digit_of, 10))
            ;
    if (take_if(in, f, is_e, 10)) {
        take_if(in, f, is_sign, 10);
        while (take_if(in, f, is_digit_of, 10))
            ;
    }
}

/* The long long store goes through memcpy: a plain 8-byte store through a pointer
   is not yet within kelp's code generator. */
static void store_signed(void *target, int length, long long value)
{
    switch (length) {
    case __LEN_CHAR: *(signed char *)target = (signed char)value; break;
    case __LEN_SHORT: *(short *)target = (short)value; break;
    case __LEN_LONG: *(long *)target = (long)value; break;
    case __LEN_LLONG: memcpy(target, &value, sizeof value); break;
    default: *(int *)target = (int)value; break;
    }
}

/* The pointer that %p read (a 3-byte pointer takes the low three bytes; a cast
   from the 4-byte integer would do the same, with a warning). */
static void *pointer_from(long long value)
{
    uintptr_t address = (uintptr_t)value;
    void *pointer;
#if defined(__PTR24) && !defined(__MNEAR)
    memcpy(&pointer, &address, sizeof pointer);
#else
    pointer = (void *)address;
#endif
    return pointer;
}

static int base_of(char conversion)
{
    switch (conversion) {
    case 'd': case 'u': return 10;
    case 'o': return 8;
    case 'x': case 'X': case 'p': return 16;
    default: return 0;
    }
}

/* An integer conversion; 0 when the input holds no whole number. */
static int scan_integer(struct scanner *in, const struct __spec *spec, int suppress,
                        va_list *args)
{
    struct field f;
    char *end;
    long long value;
    skip_space(in);
    start_field(&f, spec->width);
    gather_integer(in, &f, base_of(spec->conversion));
    if (spec->conversion == 'd' || spec->conversion == 'i')
        value = strtoll(f.text, &end, base_of(spec->conversion));
    else
        value = (long long)strtoull(f.text, &end, base_of(spec->conversion));
    if (end == f.text || *end)
        return 0;
    if (suppress)
        return 1;
    if (spec->conversion == 'p')
        *va_arg(*args, void **) = pointer_from(value);
    else
        store_signed(va_arg(*args, void *), spec->length, value);
    ++in->assigned;
    return 1;
}

#ifndef __LIBC_NO_FLOAT
static int scan_float(struct scanner *in, const struct __spec *spec, int suppress,
                      va_list *args)
{
    struct field f;
    char *end;
    double value;
    skip_space(in);
    start_field(&f, spec->width);
    gather_float(in, &f);
    value = strtod(f.text, &end);
    if (end == f.text || *end)
        return 0;
    if (suppress)
        return 1;
    if (spec->length == __LEN_LONG)
        *va_arg(*args, double *) = value;
    else if (spec->length == __LEN_LDBL)
        *va_arg(*args, long double *) = value;
    else
        *va_arg(*args, float *) = (float)value;
    ++in->assigned;
    return 1;
}
#endif

/* ---- characters, strings and scan sets ---- */

/* Whether c is in the scan set of `length` characters at `set` (after the [ and
   a ^; a ] in the first place belongs to the set). */
static int in_set(const char *set, int length, int c)
{
    int i = 0;
    if (length > 0 && set[0] == ']') {
        if (c == ']')
            return 1;
        i = 1;
    }
    for (; i < length; ++i) {
        if (i + 2 < length && set[i + 1] == '-') {
            if (c >= (unsigned char)set[i] && c <= (unsigned char)set[i + 2])
                return 1;
            i += 2;
        } else if ((unsigned char)set[i] == c) {
            return 1;
        }
    }
    return 0;
}

/* A scan set: its characters, and whether it was negated with ^. */
struct scan_set {
    const char *chars;
    int length;
    int negated;
};

/* Whether the field of %s or %[ ends before c (%c takes any character). */
static int ends_field(char conversion, const struct scan_set *set, int c)
{
    if (conversion == 's')
        return isspace(c) != 0;
    if (set)
        return in_set(set->chars, set->length, c) == set->negated;
    return 0;
}

/* %c, %s and %[: `set` is null except for %[. */
static int scan_chars(struct scanner *in, const struct __spec *spec, int suppress,
                      const struct scan_set *set, va_list *args)
{
    char *target = suppress ? NULL : va_arg(*args, char *);
    char conversion = spec->conversion;
    int width = spec->width;
    int n = 0;
    int c;
    if (width <= 0) {
        width = 0x7fff;
        if (conversion == 'c')
            width = 1;
    }
    if (conversion == 's')
        skip_space(in);
    while (n < width && (c = peek_char(in)) != EOF && !ends_field(conversion, set, c)) {
        if (target)
            target[n] = (char)c;
        take_char(in);
        ++n;
    }
    if (n == 0 || (conversion == 'c' && n < width))
        return 0;
    if (target) {
        if (conversion != 'c')
            target[n] = 0;
        ++in->assigned;
    }
    return 1;
}

/* Reads the scan set after "[" at p; returns the position of its "]", or null
   when the format ends first. */
static const char *parse_scan_set(const char *p, struct scan_set *set)
{
    set->negated = *p == '^';
    if (set->negated)
        ++p;
    set->chars = p;
    if (*p == ']')
        ++p;
    while (*p && *p != ']')
        ++p;
    if (*p == 0)
        return NULL;
    set->length = (int)(p - set->chars);
    return p;
}

/* ---- the format ---- */

/* The width stops growing at 9999, so that no 16-bit int overflows. */
static const char *parse_width_and_length(const char *p, struct __spec *spec)
{
    spec->width = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (spec->width < 1000)
            spec->width = spec->width * 10 + (*p - '0');
    return __parse_length(p, spec);
}

static int scan_percent(struct scanner *in)
{
    skip_space(in);
    if (peek_char(in) != '%')
        return 0;
    take_char(in);
    return 1;
}

/* One conversion at p (after the %); returns the position after it, or null when
   the input did not match. */
static const char *scan_one(struct scanner *in, const char *p, va_list *args)
{
    struct __spec spec;
    struct scan_set set;
    int suppress = *p == '*';
    if (suppress)
        ++p;
    p = parse_width_and_length(p, &spec);
    spec.conversion = *p;
    switch (*p) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'p':
        return scan_integer(in, &spec, suppress, args) ? p + 1 : NULL;
    case 'e': case 'E': case 'f': case 'g': case 'G':
#ifndef __LIBC_NO_FLOAT
        return scan_float(in, &spec, suppress, args) ? p + 1 : NULL;
#else
        return NULL;
#endif
    case 'c': case 's':
        return scan_chars(in, &spec, suppress, NULL, args) ? p + 1 : NULL;
    case '[':
        p = parse_scan_set(p + 1, &set);
        return p && scan_chars(in, &spec, suppress, &set, args) ? p + 1 : NULL;
    case 'n':
        if (!suppress)
            store_signed(va_arg(*args, void *), spec.length, in->consumed);
        return p + 1;
    case '%':
        return scan_percent(in) ? p + 1 : NULL;
    default:
        return NULL;
    }
}

/* Matches the format against the input; EOF when the input ends before the first
   conversion. */
static int scan(struct scanner *in, const char *p, va_list args)
{
    va_list copy;
    int converted = 0;
    va_copy(copy, args);
    while (*p) {
        if (isspace((unsigned char)*p)) {
            skip_space(in);
            ++p;
        } else if (*p != '%') {
            if (peek_char(in) != (unsigned char)*p)
                break;
            take_char(in);
            ++p;
        } else {
            const char *next = scan_one(in, p + 1, &copy);
            if (next == NULL) {
                if (converted == 0 && peek_char(in) == EOF)
                    in->assigned = EOF;
                break;
            }
            ++converted;
            p = next;
        }
    }
    va_end(copy);
    return in->assigned;
}

static void start_scanner(struct scanner *in, const char *string, FILE *stream)
{
    in->string = string;
    in->stream = stream;
    in->assigned = 0;
    in->consumed = 0;
}

int vsscanf(const char *s, const char *format, va_list args)
{
    struct scanner in;
    start_scanner(&in, s, NULL);
    return scan(&in, format, args);
}

int vfscanf(FILE *stream, const char *format, va_list args)
{
    struct scanner in;
    start_scanner(&in, NULL, stream);
    return scan(&in, format, args);
}

int vscanf(const char *format, va_list args)
{
    return vfscanf(stdin, format, args);
}

int sscanf(const char *s, const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vsscanf(s, format, args);
    va_end(args);
    return count;
}

int fscanf(FILE *stream, const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vfscanf(stream, format, args);
    va_end(args);
    return count;
}

int scanf(const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vfscanf(stdin, format, args);
    va_end(args);
    return count;
}
