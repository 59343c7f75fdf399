/* The formatted-output machinery shared by the printf family (internal to the C
   library): the sink the text goes to, the parsed conversion directive and the
   three formatters of increasing size. */
#ifndef _LIBC_FORMAT_H
#define _LIBC_FORMAT_H

#include <stdarg.h>
#include <stdio.h>

/* Output goes to a stream, or to a buffer of which `room` more bytes may be
   written (the terminating zero excluded); `count` counts every byte produced,
   stored or not. */
struct __sink {
    FILE *stream;
    char *buffer;
    size_t room;
    int count;
};

void __sink_to_stream(struct __sink *out, FILE *stream);
void __sink_to_buffer(struct __sink *out, char *buffer, size_t size);
void __sink_put(struct __sink *out, int c);
void __sink_repeat(struct __sink *out, int c, int n);
void __sink_text(struct __sink *out, const char *text, int n);
/* Ends a buffer with its zero byte; returns the count. */
int __sink_finish(struct __sink *out);

/* Flag bits of a conversion directive. */
#define __F_LEFT  0x01 /* - */
#define __F_PLUS  0x02 /* + */
#define __F_SPACE 0x04 /* space */
#define __F_ALT   0x08 /* # */
#define __F_ZERO  0x10 /* 0 */

/* Argument sizes of the length modifiers after mapping z, t and j. */
#define __LEN_INT   0
#define __LEN_CHAR  1 /* hh */
#define __LEN_SHORT 2 /* h */
#define __LEN_LONG  3 /* l */
#define __LEN_LLONG 4 /* ll */
#define __LEN_LDBL  5 /* L */

struct __spec {
    int flags;
    int width;
    int precision; /* -1 when not given */
    int length;
    char conversion;
};

/* Writes what comes before the body of a converted value: the padding on the
   left (spaces, or zeros after the sign and prefix with the 0 flag), `sign` (0 for
   none), `prefix` (e.g. "0x", may be empty) and `zeros` leading zeros. Returns the
   spaces still due after the body (the - flag). */
/* Reads the length modifier at p (hh, h, l, ll, j, z, t, L; none is int) into
   spec->length; returns the position after it.  Shared with the scanf family. */
const char *__parse_length(const char *p, struct __spec *spec);

int __pad_before(struct __sink *out, const struct __spec *spec, int sign, const char *prefix,
                 int zeros, int body_length);

/* Formats one floating conversion (e E f g G); the argument is taken from *args. */
typedef void (*__float_formatter)(struct __sink *out, const struct __spec *spec,
                                  va_list *args);
void __format_float(struct __sink *out, const struct __spec *spec, va_list *args);

/* Every conversion; floating ones go to `floats`, or only take their argument and
   write "?" when it is null. Returns the count. */
int __format(struct __sink *out, const char *format, va_list *args, __float_formatter floats);
/* The conversions d i o u x X c s and %% without flags, width, precision or
   length modifiers (anything else is written as it stands). */
int __format_plain(struct __sink *out, const char *format, va_list *args);

#endif
