/* The functions of the streams stdin, stdout and stderr. Output goes to the host at
   once (putchar and __put_error_char, in assembly); input comes from getchar, with
   one byte of push-back per stream. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

int __put_error_char(int c);

#define STREAM_INPUT  0
#define STREAM_OUTPUT 1
#define STREAM_ERROR  2

#define STATE_EOF   1
#define STATE_ERROR 2

/* The FILE objects __stdin, __stdout and __stderr are in stdio.asm, so that
   getchar (also there) sees the byte that ungetc gives back to stdin. */

int fputc(int c, FILE *stream)
{
    unsigned char byte = (unsigned char)c;
    if (stream->__stream == STREAM_OUTPUT) {
        putchar(byte);
    } else if (stream->__stream == STREAM_ERROR) {
        __put_error_char(byte);
    } else {
        stream->__state |= STATE_ERROR;
        return EOF;
    }
    return byte;
}

int putc(int c, FILE *stream)
{
    return fputc(c, stream);
}

int fputs(const char *s, FILE *stream)
{
    for (; *s; ++s)
        if (fputc(*s, stream) == EOF)
            return EOF;
    return 0;
}

int fgetc(FILE *stream)
{
    int c;
    if (stream->__pushed != EOF) {
        c = stream->__pushed;
        stream->__pushed = EOF;
        return c;
    }
    if (stream->__stream != STREAM_INPUT) {
        stream->__state |= STATE_ERROR;
        return EOF;
    }
    c = getchar();
    if (c == EOF)
        stream->__state |= STATE_EOF;
    return c;
}

int getc(FILE *stream)
{
    return fgetc(stream);
}

/* Reads up to size - 1 bytes, through the first newline; NULL when nothing was
   read before the end of input. */
char *fgets(char *s, int size, FILE *stream)
{
    int n = 0;
    int c;
    if (size <= 0)
        return NULL;
    while (n < size - 1) {
        c = fgetc(stream);
        if (c == EOF)
            break;
        s[n++] = (char)c;
        if (c == '\n')
            break;
    }
    if (n == 0 && size > 1)
        return NULL;
    s[n] = 0;
    return s;
}

int ungetc(int c, FILE *stream)
{
    if (c == EOF || stream->__pushed != EOF)
        return EOF;
    stream->__pushed = (unsigned char)c;
    stream->__state &= ~STATE_EOF;
    return (unsigned char)c;
}

int feof(FILE *stream)
{
    return (stream->__state & STATE_EOF) != 0;
}

int ferror(FILE *stream)
{
    return (stream->__state & STATE_ERROR) != 0;
}

void clearerr(FILE *stream)
{
    stream->__state = 0;
}

size_t fwrite(const void *data, size_t size, size_t count, FILE *stream)
{
    const unsigned char *p = data;
    size_t done;
    size_t i;
    for (done = 0; done < count; ++done)
        for (i = 0; i < size; ++i)
            if (fputc(*p++, stream) == EOF)
                return done;
    return done;
}

/* Stops at the end of input; a partly read item is not counted. */
size_t fread(void *data, size_t size, size_t count, FILE *stream)
{
    unsigned char *p = data;
    size_t done;
    size_t i;
    int c;
    for (done = 0; done < count; ++done)
        for (i = 0; i < size; ++i) {
            if ((c = fgetc(stream)) == EOF)
                return done;
            *p++ = (unsigned char)c;
        }
    return done;
}

/* There are no files: nothing opens, is removed or renamed. */
FILE *fopen(const char *name, const char *mode)
{
    errno = EINVAL;
    return NULL;
}

int fclose(FILE *stream)
{
    return stream == stdin || stream == stdout || stream == stderr ? 0 : EOF;
}

int remove(const char *name)
{
    return -1;
}

int rename(const char *old_name, const char *new_name)
{
    return -1;
}

/* Output is never buffered, whatever is asked. */
void setbuf(FILE *stream, char *buffer)
{
}

int setvbuf(FILE *stream, char *buffer, int mode, size_t size)
{
    return mode == _IOFBF || mode == _IOLBF || mode == _IONBF ? 0 : -1;
}

/* Output is never buffered: only an error state is reported. */
int fflush(FILE *stream)
{
    return stream != NULL && (stream->__state & STATE_ERROR) ? EOF : 0;
}

void perror(const char *prefix)
{
    if (prefix && *prefix) {
        fputs(prefix, stderr);
        fputs(": ", stderr);
    }
    fputs(strerror(errno), stderr);
    fputc('\n', stderr);
}
