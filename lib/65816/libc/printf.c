/* The printf family with every conversion, floating ones included. */
#include "format.h"

/* Formats text to a stream or a bounded buffer. The calls all end in vfprintf or vsnprintf, which
   prepare a __sink and pass it to __format along with __format_float, the routine for floating
   conversions. The variadic functions only wrap their arguments in a va_list. */
int vfprintf(FILE *stream, const char *format, va_list args)
{
    struct __sink out;
    va_list copy;
    int count;
    __sink_to_stream(&out, stream);
    /* __format takes a pointer to a va_list. Where va_list is an array type, the parameter has
       decayed to a pointer and &args would have the wrong type, so a local copy is used. */
    va_copy(copy, args);
    count = __format(&out, format, &copy, __format_float);
    va_end(copy);
    return count;
}

int vsnprintf(char *s, size_t size, const char *format, va_list args)
{
    struct __sink out;
    va_list copy;
    __sink_to_buffer(&out, s, size);
    va_copy(copy, args);
    __format(&out, format, &copy, __format_float);
    va_end(copy);
    /* The count includes characters that did not fit: "hello" with size 4 stores "hel" and returns
       5. */
    return __sink_finish(&out);
}

int vprintf(const char *format, va_list args)
{
    return vfprintf(stdout, format, args);
}

/* The buffer is taken to be big enough: the size is the largest one. */
int vsprintf(char *s, const char *format, va_list args)
{
    return vsnprintf(s, (size_t)-1, format, args);
}

int printf(const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vfprintf(stdout, format, args);
    va_end(args);
    return count;
}

int fprintf(FILE *stream, const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vfprintf(stream, format, args);
    va_end(args);
    return count;
}

int sprintf(char *s, const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vsnprintf(s, (size_t)-1, format, args);
    va_end(args);
    return count;
}

int snprintf(char *s, size_t size, const char *format, ...)
{
    va_list args;
    int count;
    va_start(args, format);
    count = vsnprintf(s, size, format, args);
    va_end(args);
    return count;
}
