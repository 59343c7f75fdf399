/* The sinks of formatted output: a stream or a buffer of limited size. */
#include "format.h"

void __sink_to_stream(struct __sink *out, FILE *stream)
{
    out->stream = stream;
    out->buffer = NULL;
    out->room = 0;
    out->count = 0;
}

/* A size of 0 stores nothing, not even the terminating zero. */
void __sink_to_buffer(struct __sink *out, char *buffer, size_t size)
{
    out->stream = NULL;
    out->buffer = size != 0 ? buffer : NULL;
    out->room = size != 0 ? size - 1 : 0;
    out->count = 0;
}

void __sink_put(struct __sink *out, int c)
{
    ++out->count;
    if (out->stream) {
        fputc(c, out->stream);
    } else if (out->room != 0) {
        *out->buffer++ = (char)c;
        --out->room;
    }
}

void __sink_repeat(struct __sink *out, int c, int n)
{
    for (; n > 0; --n)
        __sink_put(out, c);
}

void __sink_text(struct __sink *out, const char *text, int n)
{
    for (; n > 0; --n)
        __sink_put(out, *text++);
}

int __sink_finish(struct __sink *out)
{
    if (out->buffer)
        *out->buffer = 0;
    return out->count;
}
