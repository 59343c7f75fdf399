/* The small formatter of __v1printf and its relatives, which kelp calls when a
   literal format has only the conversions d i o u x X c s and %% with no flags,
   width, precision or length modifier: int-sized values in 16-bit arithmetic. */
#include "format.h"

static void write_unsigned(struct __sink *out, unsigned int value, unsigned int base,
                           const char *digits)
{
    char buffer[16];
    int length = 0;
    do {
        buffer[length++] = digits[value % base];
        value /= base;
    } while (value != 0);
    while (length > 0)
        __sink_put(out, buffer[--length]);
}

static void write_plain(struct __sink *out, char conversion, va_list *args)
{
    const char *s;
    int value;
    switch (conversion) {
    case 'd':
    case 'i':
        value = va_arg(*args, int);
        if (value < 0)
            __sink_put(out, '-');
        write_unsigned(out, value < 0 ? 0U - (unsigned int)value : (unsigned int)value, 10,
                       "0123456789");
        break;
    case 'u': write_unsigned(out, va_arg(*args, unsigned int), 10, "0123456789"); break;
    case 'o': write_unsigned(out, va_arg(*args, unsigned int), 8, "01234567"); break;
    case 'x': write_unsigned(out, va_arg(*args, unsigned int), 16, "0123456789abcdef"); break;
    case 'X': write_unsigned(out, va_arg(*args, unsigned int), 16, "0123456789ABCDEF"); break;
    case 'c': __sink_put(out, (unsigned char)va_arg(*args, int)); break;
    case 's':
        s = va_arg(*args, const char *);
        if (s == NULL)
            s = "(null)";
        while (*s)
            __sink_put(out, *s++);
        break;
    default:
        __sink_put(out, conversion);
        break;
    }
}

int __format_plain(struct __sink *out, const char *format, va_list *args)
{
    while (*format) {
        if (*format != '%') {
            __sink_put(out, *format++);
            continue;
        }
        ++format;
        if (*format == 0)
            break;
        write_plain(out, *format++, args);
    }
    return out->count;
}
