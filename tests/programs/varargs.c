/* Variable arguments through stdarg.h: a small formatter that fetches int, long,
   long long, unsigned, character, string, double and structure arguments with va_arg,
   a helper that receives a va_list, va_copy for a second pass, and lists terminated
   by a sentinel or counted by a leading argument. */
#include <stdint.h>
#include <stdarg.h>

#include "print_helpers.h"

struct point { int16_t x, y; };

/* Recursing on v / 10 before the putchar emits the leading digits first, so 407 prints 4, 0, 7;
   zero still prints one digit. */
void print_u64(uint64_t v)
{
    if (v >= 10)
        print_u64(v / 10);
    putchar((int)('0' + v % 10));
}

/* Each conversion must match the type of its argument, since a fetch of the wrong type can
   misplace those after it. The caller may only va_end its list afterwards. */
static void format_list(const char *format, va_list ap)
{
    for (; *format; format++) {
        if (*format != '%') {
            putchar(*format);
            continue;
        }
        switch (*++format) {
        case 'd': print_int(va_arg(ap, int)); break;
        case 'u': print_uint(va_arg(ap, unsigned)); break;
        case 'x': print_hex(va_arg(ap, unsigned), 4); break;
        /* A char arrives promoted to int, so it must be fetched as int. */
        case 'c': putchar(va_arg(ap, int)); break;
        case 's': print_str(va_arg(ap, const char *)); break;
        case 'l': {
            /* Peeks one letter ahead: for lld the extra step lands on the second l, and the shared
               step below then reaches the d. */
            if (format[1] == 'l') {
                int64_t q = va_arg(ap, long long);
                format++;
                if (q < 0) {
                    putchar('-');
                    /* Negating in unsigned arithmetic also works for the most negative value,
                       whose magnitude does not fit in int64_t. */
                    print_u64(0 - (uint64_t)q);
                } else {
                    print_u64((uint64_t)q);
                }
            } else {
                print_int((int32_t)va_arg(ap, long));
            }
            format++; /* the conversion letter after l or ll */
            break;
        }
        /* Prints hundredths cut toward zero, so 3.25 gives 325. */
        case 'f': print_int((int32_t)(va_arg(ap, double) * 100)); break;
        case 'P': {
            struct point p = va_arg(ap, struct point);
            putchar('(');
            print_int(p.x);
            putchar(',');
            print_int(p.y);
            putchar(')');
            break;
        }
        default: putchar(*format); break;
        }
    }
}

static void format(const char *text, ...)
{
    va_list ap;
    va_start(ap, text);
    format_list(text, ap);
    va_end(ap);
}

/* A zero in first ends the loop before any va_arg, so (0, 5) gives 0; (10, 20, -5, 30000, 0, 99)
   gives 30025 and leaves 99 unread. */
static int32_t sum_until_zero(int first, ...)
{
    va_list ap;
    int32_t sum = 0;
    int v = first;
    va_start(ap, first);
    while (v != 0) {
        sum += v;
        v = va_arg(ap, int);
    }
    va_end(ap);
    return sum;
}

static int32_t weighted_longs(int count, ...)
{
    va_list ap, again;
    int32_t plain = 0, weighted = 0;
    int i;
    va_start(ap, count);
    /* The copy is taken before the first fetch, so the second pass starts at the first long again;
       each list needs its own va_end. For 1, 100000, -2, 7 the result is 200023 - 100006 = 100017. */
    va_copy(again, ap);
    for (i = 0; i < count; i++)
        plain += va_arg(ap, long);
    for (i = 0; i < count; i++)
        weighted += (i + 1) * va_arg(again, long);
    va_end(again);
    va_end(ap);
    return weighted - plain;
}

static const char *pick(int index, ...)
{
    va_list ap;
    const char *s = "";
    va_start(ap, index);
    /* Runs index + 1 times, because the strings before the wanted one must be fetched to get past
       them; index 2 ends on "two", and a negative index keeps the empty string. */
    while (index-- >= 0)
        s = va_arg(ap, const char *);
    va_end(ap);
    return s;
}

int main(void)
{
    struct point corner = {-3, 44};
    char c = 'Z';
    short sh = -1234;
    float half = 2.5f;

    /* Written as -32767 - 1 because 32768 does not fit a 16-bit int and would make the argument a
       long, which %d does not fetch. */
    format("int %d and %d, unsigned %u, hex %x\n", 42, -32767 - 1, 65535u, 0xBEEFu);
    format("long %ld and %ld, long long %lld and %lld\n", 100000L, -2147483647L, 123456789012345LL,
           -9000000000000000000LL);
    format("char %c%c, promoted short %d, string '%s'\n", c, 'a', sh, "text");
    format("double %f, float promoted %f, point %P, then %d\n", 3.25, half, corner, 7);
    /* Alternating widths make a wrong advance after any long or long long show up in the next
       number. */
    format("percent %%, mixed %d %ld %d %lld %d\n", 1, 2L, 3, 4LL, 5);
    print_labelled("sum", sum_until_zero(10, 20, -5, 30000, 0, 99));
    print_labelled("sum only first", sum_until_zero(0, 5));
    print_labelled("weighted", weighted_longs(4, 1L, 100000L, -2L, 7L));
    print_labelled("weighted none", weighted_longs(0));
    print_str(pick(2, "zero", "one", "two", "three"));
    putchar('\n');
    return 0;
}
