/* The smaller printf variants that kelp calls when a literal format needs less
   than the whole formatter:
   - __v2: everything but the floating conversions (which would take their argument
     and write "?");
   - __v1: only d i o u x X c s and %% without flags, width, precision or length;
   - __v0: no conversion at all: the format is written as it stands. */
#include "format.h"

/* (size_t)-1: sprintf's buffer is taken to be big enough. */
#define UNLIMITED ((size_t)-1)

int __v2printf(const char *format, ...)
{
    struct __sink out;
    va_list args;
    __sink_to_stream(&out, stdout);
    va_start(args, format);
    __format(&out, format, &args, 0);
    va_end(args);
    return out.count;
}

int __v2fprintf(FILE *stream, const char *format, ...)
{
    struct __sink out;
    va_list args;
    __sink_to_stream(&out, stream);
    va_start(args, format);
    __format(&out, format, &args, 0);
    va_end(args);
    return out.count;
}

int __v2sprintf(char *s, const char *format, ...)
{
    struct __sink out;
    va_list args;
    __sink_to_buffer(&out, s, UNLIMITED);
    va_start(args, format);
    __format(&out, format, &args, 0);
    va_end(args);
    return __sink_finish(&out);
}

int __v1printf(const char *format, ...)
{
    struct __sink out;
    va_list args;
    __sink_to_stream(&out, stdout);
    va_start(args, format);
    __format_plain(&out, format, &args);
    va_end(args);
    return out.count;
}

int __v1fprintf(FILE *stream, const char *format, ...)
{
    struct __sink out;
    va_list args;
    __sink_to_stream(&out, stream);
    va_start(args, format);
    __format_plain(&out, format, &args);
    va_end(args);
    return out.count;
}

int __v1sprintf(char *s, const char *format, ...)
{
    struct __sink out;
    va_list args;
    __sink_to_buffer(&out, s, UNLIMITED);
    va_start(args, format);
    __format_plain(&out, format, &args);
    va_end(args);
    return __sink_finish(&out);
}

int __v0printf(const char *format, ...)
{
    int count = 0;
    for (; *format; ++format, ++count)
        putchar(*format);
    return count;
}

int __v0fprintf(FILE *stream, const char *format, ...)
{
    int count = 0;
    for (; *format; ++format, ++count)
        fputc(*format, stream);
    return count;
}

int __v0sprintf(char *s, const char *format, ...)
{
    int count = 0;
    while ((s[count] = format[count]) != 0)
        ++count;
    return count;
}
