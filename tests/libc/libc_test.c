/* Checks of the target's C library, compiled for the host (see CMakeLists.txt)
   and, through target/libc_on_target.c, for the target itself, where int has 16
   bits. On the host the library sees the target's headers, so long is taken to
   have 32 bits by limits.h although the host's has 64: the cases use values that
   mean the same at both widths, or the target's limits from limits.h.
   LIBC_TEST_ON_TARGET leaves out what needs the host's stand-ins: captured output,
   standard input, a heap of known size and returning from exit. */
#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Declared for both builds because fail depends on it. On the host it writes to the real stderr,
   so messages don't land in the captured output that the tests compare. */
void host_report(const char *text);
#ifndef LIBC_TEST_ON_TARGET
const char *host_output(void);
const char *host_error_output(void);
void host_clear_output(void);
void host_set_input(const char *text);
int host_run_until_exit(void (*body)(void));
#endif

/* Counts failed checks over the whole run; main turns it into the exit status. */
static int failures;

/* Reports and counts a failure but doesn't stop, so the checks after it still run. The message is
   formatted by the library under test and cut at 511 characters. */
static void fail(const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    host_report(text);
    host_report("\n");
    ++failures;
}

/* The caller passes its own line, because __LINE__ in here would name this function. Both strings
   must be non-null and terminated. */
static void expect_text(int line, const char *what, const char *got, const char *expected)
{
    if (strcmp(got, expected) != 0)
        fail("line %d: %s gave \"%s\", expected \"%s\"", line, what, got, expected);
}

/* ---- printf formats ---- */

static void check_format(int line, const char *what, const char *got, int count,
                         const char *expected)
{
    /* The text and the returned count are checked separately: a correct buffer with a wrong count
       still fails. */
    expect_text(line, what, got, expected);
    if (count != (int)strlen(expected))
        fail("line %d: count %d, expected %d", line, count, (int)strlen(expected));
}

/* A macro, so that __LINE__ is the line of the case and #__VA_ARGS__ puts the format and its
   arguments as written into the message. The expected text must stay below 256 characters, or the
   buffer cuts the result. */
#define FMT(expected, ...)                                                          \
    do {                                                                             \
        char buffer_[256];                                                           \
        int count_ = snprintf(buffer_, sizeof buffer_, __VA_ARGS__);                 \
        check_format(__LINE__, #__VA_ARGS__, buffer_, count_, expected);             \
    } while (0)

static void test_printf_integers(void)
{
    /* -32768 is written as -32767 - 1 because 32768 doesn't fit a 16-bit int and would make the
       argument a long, which %d must not be given. */
    FMT("0 1 -1 32767 -32768", "%d %i %d %d %d", 0, 1, -1, 32767, -32767 - 1);
    FMT("65535 177777 ffff FFFF", "%u %o %x %X", 65535u, 65535u, 65535u, 65535u);
    /* %hd has to narrow the value itself: 40000 - 65536 = -25536, also on the host, where int
       could hold 40000. */
    FMT("-25536 40000", "%hd %hu", 40000u, 40000u); /* 40000 alone is a long on the target */
    /* Only the low byte counts: 300 - 256 = 44, and 255 read as a signed char is -1. */
    FMT("44 -1 255", "%hhd %hhd %hhu", 300, 255, 255);
    FMT("2147483647 -2147483648", "%ld %ld", 2147483647L, -2147483647L - 1);
    FMT("4294967295 ffffffff", "%lu %lx", 4294967295UL, 4294967295UL);
    FMT("-9223372036854775808", "%lld", -9223372036854775807LL - 1);
    FMT("18446744073709551615 1777777777777777777777", "%llu %llo", ULLONG_MAX, ULLONG_MAX);
    FMT("123456789012345 -5", "%jd %jd", (long long)123456789012345LL, (long long)-5);
    FMT("40000 -7", "%zu %td", (size_t)40000, (ptrdiff_t)-7);
    /* width, flags, precision */
    FMT("[   42][42   ][00042][+42][ 42]", "[%5d][%-5d][%05d][%+d][% d]", 42, 42, 42, 42, 42);
    /* The sign takes one place of the width and comes before the zeros, so %05d leaves three
       places for padding and digits beyond "-0". */
    FMT("[  -42][-0042][-42  ]", "[%5d][%05d][%-5d]", -42, -42, -42);
    /* A precision switches the 0 flag off. In "%05.d" the precision is zero, so the padding is
       blanks. */
    FMT("[  00042][00042][   42]", "[%7.5d][%.5d][%05.d]", 42, 42, 42);
    /* Zero with precision 0 has no digits at all, leaving only the padding; the # flag of octal
       still demands one 0. */
    FMT("[][    ][0]", "[%.0d][%4.0u][%#.0o]", 0, 0u, 0u);
    /* The 0x prefix is left out for zero, and octal zero doesn't get a second 0. */
    FMT("0x2a 0X2A 052 0 0", "%#x %#X %#o %#x %#o", 42, 42, 42, 0, 0);
    /* The prefix counts towards the width. Zeros go between prefix and digits, blanks go before
       the prefix. */
    FMT("[0x002a][  0x2a][0x2a  ]", "[%#06x][%#6x][%-#6x]", 42, 42, 42);
    /* A negative width argument means left-justified: -4 acts like "%-4d". */
    FMT("[   7][7   ]", "[%*d][%*d]", 4, 7, -4, 7);
    /* A negative precision argument counts as no precision, so 12 is printed in full. */
    FMT("[  007][12]", "[%*.*d][%.*d]", 5, 3, 7, -1, 12);
    FMT("+0 0 +1", "%+d %d %+i", 0, 0, 1);
}

static void test_printf_others(void)
{
    /* Starting at -1 makes a %n that stores nothing visible. */
    int count = -1;
    signed char small = -1;
    long wide = -1;
    FMT("[a][  b][c  ][%]", "[%c][%3c][%-3c][%%]", 'a', 'b', 'c');
    /* The precision limits how many characters are taken from the string, before the width pads
       them. Printing "(null)" for a null pointer is this library's own rule, as C leaves that case
       undefined. */
    FMT("[hello][  hel][he   ][(null)]", "[%s][%5.3s][%-5.2s][%s]", "hello", "hello", "hello",
        (char *)NULL);
    FMT("[]", "[%.0s]", "abc");
    FMT("0x1234 0x0", "%p %p", (void *)0x1234, (void *)0);
    FMT("abc", "abc%n", &count);
    if (count != 3)
        fail("%%n stored %d", count);
    /* Each conversion stores the count reached so far, 1 after "x" and 2 after "xy", through a
       pointer of its own size. A store of the wrong size would leave part of the -1 or overwrite a
       neighbour. */
    FMT("xy", "x%hhny%ln", &small, &wide);
    if (small != 1 || wide != 2)
        fail("%%hhn/%%ln stored %d %ld", small, wide);
    FMT("ayb", "a%yb"); /* an unknown conversion shows its character */
    {
        /* A width of 99999999999 stops growing at 9999 (no int overflows). */
        char big[8];
        /* The return value counts all 9999 characters, while the buffer gets only the first 7
           blanks and the terminator; the digit itself lies far beyond its end. */
        if (snprintf(big, sizeof big, "%99999999999d", 1) != 9999 || strcmp(big, "       ") != 0)
            fail("huge width");
    }
    /* A % at the very end of the format prints nothing and must not make the parser read past the
       terminator. */
    FMT("a", "a%");
}

static void test_printf_floats(void)
{
    FMT("3.141593 3.14 3 3.", "%f %.2f %.0f %#.0f", 3.14159265, 3.14159265, 3.14159265, 3.14159265);
    FMT("0.000000 -1.500000 0.01 0.00", "%f %f %.2f %.2f", 0.0, -1.5, 0.006, 0.004);
    FMT("1.000000e+00 1.234568e+04 1.23e-05 -2.5E+20", "%e %e %.2e %.1E", 1.0, 12345.678,
        0.0000123, -2.5e20);
    /* %g changes to exponent form when the exponent is below -4 or reaches the precision, 6 by
       default: 1e5 and 1e-4 stay plain, 1e6 and 1e-5 don't. */
    FMT("0.000000e+00 1e+06 100000 0.0001 1e-05", "%e %g %g %g %g", 0.0, 1e6, 1e5, 1e-4, 1e-5);
    FMT("3.14159 0.5 1.5E+10 123457 0", "%g %g %G %g %g", 3.14159265, 0.5, 1.5e10, 123456.7, 0.0);
    /* The # flag keeps the trailing zeros that %g would drop, and the point even when no digit
       follows it. */
    FMT("1.00000 2.500 1.e+02", "%#g %#.4g %#.0e", 1.0, 2.5, 123.0);
    FMT("[  2.50][2.50  ][002.50][+2.50][ 2.50]", "[%6.2f][%-6.2f][%06.2f][%+.2f][% .2f]", 2.5,
        2.5, 2.5, 2.5, 2.5);
    FMT("[-02.50][   -2.5]", "[%06.2f][%7g]", -2.5, -2.5);
    /* Rounding can carry into a new leading digit. 9.96 with one decimal becomes 10.0, which %e
       has to renormalize to 1.0e+01, and %g must choose its form after rounding. */
    FMT("10.00 9.99 1.0e+01 10", "%.2f %.2f %.1e %g", 9.9999, 9.994, 9.96, 9.9999999);
    FMT("1234567.000000", "%f", 1234567.0);
    FMT("1.5", "%Lg", (long double)1.5);
#if DBL_MANT_DIG > 24
    /* A double with a 24-bit mantissa can't hold these magnitudes, hence the condition. */
    FMT("1e+100 1.000000e-100", "%g %e", 1e100, 1e-100);
    /* Doubling DBL_MAX overflows to infinity, and infinity times zero gives a NaN. */
    FMT("inf -inf nan INF", "%f %e %g %G", DBL_MAX * 2, -DBL_MAX * 2, (DBL_MAX * 2) * 0.0,
        DBL_MAX * 2);
    /* The 0 flag doesn't apply to infinity, so the padding is blanks. */
    FMT("[  inf]", "[%05f]", DBL_MAX * 2);
#ifndef __65816__
    /* The host's 64-bit digit words (the target has 28 bits of fraction). */
    FMT("0.333333333333", "%.12f", 1.0 / 3.0);
#endif
#else
    /* Scaled by powers of ten in 4-byte arithmetic: about 6 good digits. */
    FMT("1e+30 1.000e-30", "%g %.3e", 1e30, 1e-30);
#endif
    /* From 1 up to 2^32 the digits are exact in every format (these values have at
       most 23 significant bits, all the default format holds). */
    FMT("4294966784.000000 1048575.875 0.5000000", "%f %.3f %.7f", 4294966784.0, 1048575.875,
        0.5);
}

/* snprintf's buffer limit and the return value, sprintf, vsprintf. */
static void test_printf_buffers(void)
{
    char buffer[8];
    int count;
    /* The 'x' filling exposes writes past the given size: with size 4, "123" and the terminator
       take bytes 0 to 3 and byte 4 must stay 'x'. The count is still 5, the length of the full
       text. */
    memset(buffer, 'x', sizeof buffer);
    count = snprintf(buffer, 4, "%d", 12345);
    expect_text(__LINE__, "snprintf 4", buffer, "123");
    if (count != 5 || buffer[4] != 'x')
        fail("snprintf 4: count %d, byte after %c", count, buffer[4]);
    /* Size 0 allows no write at all, not even the terminator, yet the full length is returned. */
    buffer[0] = 'q';
    count = snprintf(buffer, 0, "abc");
    if (count != 3 || buffer[0] != 'q')
        fail("snprintf 0: count %d, first byte %c", count, buffer[0]);
    /* Size 1 has room for the terminator only. */
    count = snprintf(buffer, 1, "abc");
    if (count != 3 || buffer[0] != 0)
        fail("snprintf 1: count %d", count);
    count = sprintf(buffer, "%s-%d", "ab", 7);
    expect_text(__LINE__, "sprintf", buffer, "ab-7");
    if (count != 4)
        fail("sprintf count %d", count);
}

/* The variants kelp calls: the same text as printf for the formats they serve. */
static void test_printf_variants(void)
{
    char buffer[64];
#ifndef LIBC_TEST_ON_TARGET
    host_clear_output();
    __v0printf("plain\n");
    __v1printf("%d %u %x %X %o %c %s %%|", -12, 40000u, 255, 255, 8, 'z', "str");
    /* This variant has no floating-point conversion and prints '?' for %f. The precision again
       cancels the zero padding, giving "   07". */
    __v2printf("[%05.2ld %-3s %p %f]", 7L, "a", (void *)0x10, 1.0);
    expect_text(__LINE__, "variants", host_output(),
                "plain\n-12 40000 ff FF 10 z str %|[   07 a   0x10 ?]");
    __v0fprintf(stdout, "a");
    __v1fprintf(stderr, "%s", "b");
    __v2fprintf(stdout, "%3d", 4);
    /* The previous host_output call rewound the capture, so only text printed since then is seen.
       If nothing is printed in between, the old text remains. */
    expect_text(__LINE__, "fprintf variants", host_output(), "a  4");
    expect_text(__LINE__, "stderr", host_error_output(), "b");
#endif
    /* The sprintf variants touch no stream, so they can be checked on the target as well. */
    if (__v0sprintf(buffer, "text") != 4 || strcmp(buffer, "text") != 0)
        fail("__v0sprintf: %s", buffer);
    if (__v1sprintf(buffer, "%d%s", -32767 - 1, "!") != 7 || strcmp(buffer, "-32768!") != 0)
        fail("__v1sprintf: %s", buffer);
    if (__v2sprintf(buffer, "%+.3d", 5) != 4 || strcmp(buffer, "+005") != 0)
        fail("__v2sprintf: %s", buffer);
}

/* ---- streams ---- */

#ifndef LIBC_TEST_ON_TARGET
static void test_streams(void)
{
    /* Eight bytes let fgets deliver at most seven characters, which the second line of the input
       exceeds. */
    char line[8];
    host_clear_output();
    printf("%s=%d\n", "x", 5);
    fputs("fp", stdout);
    fputc('!', stdout);
    putc('?', stdout);
    puts("");
    expect_text(__LINE__, "stdout", host_output(), "x=5\nfp!?\n");
    fprintf(stderr, "e%d", 1);
    expect_text(__LINE__, "stderr", host_error_output(), "e1");
    host_set_input("ab\ncdefghijk");
    /* A character pushed back may differ from the one read. Each is read again before the next is
       pushed, so one place for it is enough. Afterwards the input stands at "b\n". */
    if (fgetc(stdin) != 'a' || ungetc('A', stdin) != 'A' || getc(stdin) != 'A' ||
        ungetc('B', stdin) != 'B' || getchar() != 'B')
        fail("fgetc/ungetc/getchar");
    if (!fgets(line, sizeof line, stdin) || strcmp(line, "b\n") != 0)
        fail("fgets line: %s", line);
    /* The buffer fills before the newline, so the line arrives in two parts, "cdefghi" and then
       "jk". */
    if (!fgets(line, sizeof line, stdin) || strcmp(line, "cdefghi") != 0)
        fail("fgets full: %s", line);
    /* The end of input after "jk" sets the end flag, but the characters already read are still
       returned. Only the next call, which reads nothing, gives NULL. */
    if (!fgets(line, sizeof line, stdin) || strcmp(line, "jk") != 0 || !feof(stdin))
        fail("fgets end: %s", line);
    if (fgets(line, sizeof line, stdin) != NULL)
        fail("fgets after the end");
    clearerr(stdin);
    /* Writing to stdin must fail and set the error flag; clearerr has to reset both flags before
       the next checks. */
    if (feof(stdin) || fputc('x', stdin) != EOF || !ferror(stdin))
        fail("stdin is not writable");
    clearerr(stdin);
    host_set_input("abcdefg");
    /* fread counts whole elements: two of 3 bytes use "abcdef", and the single "g" left can't
       complete a 2-byte element, so the second call returns 0. */
    if (fread(line, 3, 2, stdin) != 2 || memcmp(line, "abcdef", 6) != 0 ||
        fread(line, 2, 3, stdin) != 0 || !feof(stdin))
        fail("fread");
    clearerr(stdin);
    /* fwrite also returns elements, not bytes: "ab" as one 2-byte element gives 1. */
    if (fwrite("xyz", 1, 3, stdout) != 3 || fwrite("ab", 2, 1, stdout) != 1 ||
        fwrite("q", 1, 1, stdin) != 0)
        fail("fwrite counts");
    expect_text(__LINE__, "fwrite", host_output(), "xyzab");
    clearerr(stdin);
    errno = ERANGE;
    perror("p");
    expect_text(__LINE__, "perror", host_error_output(), "p: result out of range\n");
}

/* scanf and fscanf read the stream one character ahead: what ends a field stays
   in the input for the next read. */
static void test_scanf_stream(void)
{
    int a = 0, b = 0, n = 0;
    char word[8] = "";
    double d = 0;
    host_set_input("  42 -7abc\n3.5e1;0x1F rest");
    /* %n stores the 10 characters read so far (two blanks, 42, a blank, -7, abc) and isn't counted
       in the result 3. */
    if (scanf("%d%d%3s%n", &a, &b, word, &n) != 3 || a != 42 || b != -7 ||
        strcmp(word, "abc") != 0 || n != 10)
        fail("scanf: %d %d %s %d", a, b, word, n);
    /* The newline left by the first call is skipped by %lf as white space. %i takes its base from
       the prefix, so 0x1F is 31. */
    if (fscanf(stdin, "%lf;%i", &d, &a) != 2 || d != 35.0 || a != 31)
        fail("fscanf: %g %d", d, a);
    /* The blank that ended 0x1F was looked at but must still be in the stream. */
    if (getc(stdin) != ' ' || scanf("%7s", word) != 1 || strcmp(word, "rest") != 0)
        fail("after fscanf: %s", word);
    /* Input that ends before the first conversion gives EOF, unlike a mismatch, which gives 0. */
    if (scanf("%d", &a) != EOF)
        fail("scanf at the end of input");
    clearerr(stdin);
    /* strtol takes the "0" of "0xg" as a number, but a stream can't go back to before the x, so
       here the whole field is a mismatch. */
    host_set_input("0xg 5");
    if (scanf("%x", &a) != 0)
        fail("scanf of 0x without a digit");
    clearerr(stdin);
    host_set_input("");
}
#endif

/* ---- strtol and relatives ---- */

struct strtol_case {
    const char *text;
    int base;
    /* Limits come from the target's limits.h, so overflow is expected at 32 bits on the host too. */
    long value;
    int used; /* characters consumed */
    /* Expected errno; 0 means it must be left untouched. */
    int error;
};

/* "0x" without a hex digit is just the "0", so one character is used, and "019" in base 0 is octal
   and stops at the 9. Text without digits uses nothing, not even its blanks or sign. An
   overflowing number is still consumed to its last digit. */
static const struct strtol_case strtol_cases[] = {
    {"0", 10, 0, 1, 0},
    {"  -123xyz", 10, -123, 6, 0},
    {"+42", 0, 42, 3, 0},
    {"0x1F", 0, 31, 4, 0},
    {"0X1f", 16, 31, 4, 0},
    {"0x", 16, 0, 1, 0},
    {"0xg", 0, 0, 1, 0},
    {"017", 0, 15, 3, 0},
    {"019", 0, 1, 2, 0},
    {"z", 36, 35, 1, 0},
    {"101", 2, 5, 3, 0},
    {"", 10, 0, 0, 0},
    {"  +", 10, 0, 0, 0},
    {"-", 10, 0, 0, 0},
    {"2147483647", 10, 2147483647L, 10, 0},
    {"2147483648", 10, LONG_MAX, 10, ERANGE},
    {"-2147483648", 10, LONG_MIN, 11, 0},
    {"-2147483649", 10, LONG_MIN, 11, ERANGE},
    {"99999999999999999999", 10, LONG_MAX, 20, ERANGE},
    {"7fffffff", 16, 2147483647L, 8, 0},
    {"12", 1, 0, 0, EINVAL},
    {"12", 37, 0, 0, EINVAL},
};

static void test_strtol(void)
{
    size_t i;
    char *end;
    for (i = 0; i < sizeof strtol_cases / sizeof strtol_cases[0]; ++i) {
        const struct strtol_case *c = &strtol_cases[i];
        long value;
        /* strtol sets errno on errors but doesn't clear it, so a leftover from the row before
           would spoil this one. */
        errno = 0;
        value = strtol(c->text, &end, c->base);
        /* The end pointer is compared for the invalid bases as well, so it must be set to the
           start of the text even then. */
        if (value != c->value || end - c->text != c->used || errno != c->error)
            fail("strtol(\"%s\", %d): %ld, %d used, errno %d", c->text, c->base, value,
                 (int)(end - c->text), errno);
    }
    errno = 0;
    if (strtoul("4294967295", &end, 10) != 4294967295UL || errno)
        fail("strtoul max");
    if (strtoul("4294967296", &end, 10) != ULONG_MAX || errno != ERANGE)
        fail("strtoul overflow");
    errno = 0;
    /* A minus sign negates the value in unsigned arithmetic, so "-1" gives the maximum without
       being an overflow. */
    if (strtoul("-1", &end, 10) != ULONG_MAX || errno)
        fail("strtoul -1");
    if (strtoll("-9223372036854775808", &end, 10) != LLONG_MIN || errno)
        fail("strtoll min");
    if (strtoll("9223372036854775808", &end, 10) != LLONG_MAX || errno != ERANGE)
        fail("strtoll overflow");
    errno = 0;
    if (strtoull("0xFFFFFFFFFFFFFFFF", &end, 0) != ULLONG_MAX || errno || *end)
        fail("strtoull max");
    if (atoi(" -77 ") != -77 || atol("123456") != 123456L || atoll("-5") != -5)
        fail("atoi/atol/atoll");
}

struct strtod_case {
    const char *text;
    double value;
    int used;
};

/* An exponent without digits isn't part of the number, so "1e" and "1e+" use one character. A lone
   "." has no digits and uses none. */
static const struct strtod_case strtod_cases[] = {
    {"0", 0.0, 1},
    {"1.5", 1.5, 3},
    {"  -2.25e2x", -225.0, 9},
    {".5", 0.5, 2},
    {"5.", 5.0, 2},
    {"1e", 1.0, 1},
    {"1e+", 1.0, 1},
    {"0.000123", 0.000123, 8},
    {"123456789012", 123456789012.0, 12},
    {"6.02E23", 6.02e23, 7},
    {"1e-30", 1e-30, 5},
    {".", 0.0, 0},
    {"x", 0.0, 0},
};

static void test_strtod(void)
{
    size_t i;
    char *end;
    for (i = 0; i < sizeof strtod_cases / sizeof strtod_cases[0]; ++i) {
        const struct strtod_case *c = &strtod_cases[i];
        double value = strtod(c->text, &end);
        double error = value - c->value;
        if (error < 0)
            error = -error;
        /* The tolerance is relative, to suit 4-byte doubles too. For an expected 0 it is 0, so
           those rows must match exactly. */
        if (error > 1e-6 * (c->value < 0 ? -c->value : c->value) || end - c->text != c->used)
            fail("strtod(\"%s\"): %g, %d used", c->text, value, (int)(end - c->text));
    }
    errno = 0;
    /* Overflow gives the largest finite value here, not infinity. */
    if (strtod("1e999", &end) != DBL_MAX || errno != ERANGE)
        fail("strtod overflow");
    if (atof("2.5") != 2.5 || strtof("0.25", NULL) != 0.25f)
        fail("atof/strtof");
}

/* ---- sscanf ---- */

static void test_sscanf(void)
{
    int a = 0, b = 0, n = 0;
    unsigned u = 0;
    long l = 0;
    short h = 0;
    char word[16] = "", rest[16] = "", c = 0;
    float f = 0;
    double d = 0;
    if (sscanf("  12 -7", "%d%d", &a, &b) != 2 || a != 12 || b != -7)
        fail("sscanf %%d%%d: %d %d", a, b);
    /* %i picks the base from the prefix: 0x1f is 31 and 017 is 15. */
    if (sscanf("0x1f 017 ff", "%i %i %x", &a, &b, &u) != 3 || a != 31 || b != 15 || u != 255)
        fail("sscanf %%i %%x: %d %d %u", a, b, u);
    if (sscanf("123456 40000", "%ld %hd", &l, &h) != 2 || l != 123456L || h != -25536)
        fail("sscanf %%ld %%hd: %ld %d", l, h);
    /* %5s stops after "hello"; the blank in the format skips the one in the input, since %c alone
       would have read it. That makes 7 characters up to and including the 'w'. */
    if (sscanf("hello world", "%5s %c%n", word, &c, &n) != 2 || strcmp(word, "hello") != 0 ||
        c != 'w' || n != 7)
        fail("sscanf %%s %%c: %s %c %d", word, c, n);
    /* %*d reads 123 but neither stores nor counts it, so the result is 2. */
    if (sscanf("abc123def", "%[a-c]%*d%[^x]", word, rest) != 2 || strcmp(word, "abc") != 0 ||
        strcmp(rest, "def") != 0)
        fail("sscanf scan sets: %s %s", word, rest);
    /* A ']' right after the '[' and a '-' at the start of a set stand for themselves. The first
       set stops at the '-', which isn't in it. */
    if (sscanf("]b-x", "%[]a-c]%[-x]", word, rest) != 2 || strcmp(word, "]b") != 0 ||
        strcmp(rest, "-x") != 0)
        fail("sscanf ] and - in scan sets: %s %s", word, rest);
    if (sscanf("12345", "%2d%d", &a, &b) != 2 || a != 12 || b != 345)
        fail("sscanf width: %d %d", a, b);
    if (sscanf("1.5 2.25e1", "%f %lf", &f, &d) != 2 || f != 1.5f || d != 22.5)
        fail("sscanf %%f %%lf");
    /* The literal % matches, then 'x' fails the second %d, so just one value is counted and b
       isn't stored. */
    if (sscanf("7 % x", "%d %% %d", &a, &b) != 1 || a != 7)
        fail("sscanf %%%%: %d", a);
    if (sscanf("", "%d", &a) != EOF || sscanf("   ", "%d", &a) != EOF)
        fail("sscanf on empty input");
    if (sscanf("x", "%d", &a) != 0)
        fail("sscanf mismatch");
    if (sscanf("-0x10 +017 1e3x", "%i %o %f", &a, &b, &f) != 3 || a != -16 || b != 15 ||
        f != 1000.0f)
        fail("sscanf signs and prefixes: %d %d", a, b);
    /* %n is never counted, so the result is 0 although both values are stored. */
    if (sscanf("abc", "a%nb%n", &a, &b) != 0 || a != 1 || b != 2)
        fail("sscanf %%n: %d %d", a, b);
    {
        void *pointer = NULL;
        if (sscanf("0x1234", "%p", &pointer) != 1 || pointer != (void *)0x1234)
            fail("sscanf %%p");
    }
}

/* ---- string.h ---- */

static void test_strings(void)
{
    char buffer[32];
    char tokens[16];
    const char *expected_tokens[] = {"a", "bc", "d"};
    char *token;
    int i;
    if (strlen("") != 0 || strlen("abc") != 3)
        fail("strlen");
    /* Characters compare as unsigned, so 0xff sorts after 'a' even where char is signed. */
    if (strcmp("abc", "abd") >= 0 || strcmp("abd", "abc") <= 0 || strcmp("ab", "ab") != 0 ||
        strcmp("ab", "abc") >= 0 || strcmp("\xff", "a") <= 0)
        fail("strcmp");
    /* The comparison ends at a terminator, so the x behind it is ignored; a count of 0 makes any
       two strings equal. */
    if (strncmp("abcx", "abcy", 3) != 0 || strncmp("ab", "ab\0x", 5) != 0 || strncmp("a", "b", 0))
        fail("strncmp");
    /* Unlike strcmp, memcmp goes on past a zero byte, and it compares bytes as unsigned. */
    if (memcmp("ab\0c", "ab\0d", 4) >= 0 || memcmp("\x80", "\x7f", 1) <= 0)
        fail("memcmp");
    strcpy(buffer, "ab");
    strcat(buffer, "cd");
    strncat(buffer, "efgh", 2);
    expect_text(__LINE__, "strcat", buffer, "abcdef");
    memset(buffer, 'x', 8);
    /* strncpy fills the rest of its 5 bytes with zeros and leaves the x's behind them alone. */
    strncpy(buffer, "ab", 5);
    if (memcmp(buffer, "ab\0\0\0xxx", 8) != 0)
        fail("strncpy padding");
    /* With no room for a terminator none is written; the zeros at bytes 3 and 4 are left from the
       padding above. */
    strncpy(buffer, "abcdef", 3);
    if (memcmp(buffer, "abc\0\0", 5) != 0)
        fail("strncpy truncation");
    strcpy(buffer, "0123456789");
    /* Source and destination overlap. Moving up has to copy from the end and moving down from the
       start, or bytes would be overwritten before they are read. */
    memmove(buffer + 2, buffer, 5);
    expect_text(__LINE__, "memmove up", buffer, "0101234789");
    memmove(buffer, buffer + 3, 5);
    expect_text(__LINE__, "memmove down", buffer, "1234734789");
    if (strchr("abca", 'a') == NULL || strchr("abca", 'c') - "abca" > 2)
        fail("strchr");
    strcpy(buffer, "abca");
    /* The terminator belongs to the string for strchr, so searching for 0 finds offset 4. memchr
       stops at its count, just short of the 'c' at offset 2. */
    if (strchr(buffer, 0) != buffer + 4 || strrchr(buffer, 'a') != buffer + 3 ||
        strrchr(buffer, 'z') != NULL || memchr(buffer, 'c', 2) != NULL ||
        memchr(buffer, 'c', 3) != buffer + 2)
        fail("strchr/strrchr/memchr");
    if (strspn("aabbc", "ab") != 4 || strcspn("xyz,", ",") != 3 || strpbrk("abc", "xc") == NULL ||
        strpbrk("abc", "xy") != NULL)
        fail("strspn/strcspn/strpbrk");
    strcpy(buffer, "hello world");
    /* An empty pattern matches at the start, "worlds" runs into the end of the text, and "aab"
       needs a new start after a partial match. */
    if (strstr(buffer, "o w") != buffer + 4 || strstr(buffer, "") != buffer ||
        strstr(buffer, "worlds") != NULL || strstr("aab", "ab") == NULL)
        fail("strstr");
    /* Copied by strcpy: kelp copies an initialized local array with one mvn, which
       goes wrong when the literal crosses a bank boundary (huge model). */
    strcpy(tokens, ",a,,bc;d,");
    /* Runs of separators, also at both ends, produce no empty tokens. The test for i >= 3 comes
       first, so an extra token doesn't read past expected_tokens. */
    for (i = 0, token = strtok(tokens, ",;"); token; token = strtok(NULL, ",;"), ++i)
        if (i >= 3 || strcmp(token, expected_tokens[i]) != 0)
            fail("strtok token %d: %s", i, token);
    if (i != 3)
        fail("strtok gave %d tokens", i);
    if (strcmp(strerror(ERANGE), "result out of range") != 0 || strerror(9999) == NULL)
        fail("strerror");
    if (strcoll("a", "b") >= 0 || strxfrm(buffer, "abc", 8) != 3 || strcmp(buffer, "abc") != 0)
        fail("strcoll/strxfrm");
}

/* ---- ctype.h ---- */

enum {
    /* One bit per class lets a character's full classification be compared as a single number, so
       a wrongly set class is noticed as well as a missing one. */
    C_UPPER = 1, C_LOWER = 2, C_DIGIT = 4, C_ALPHA = 8, C_ALNUM = 16, C_SPACE = 32,
    C_PRINT = 64, C_GRAPH = 128, C_CNTRL = 256, C_XDIGIT = 512, C_PUNCT = 1024, C_BLANK = 2048
};

/* The classes ASCII gives c. */
static int expected_classes(int c)
{
    int bits = 0;
    if (c >= 'A' && c <= 'Z')
        bits |= C_UPPER | C_ALPHA | C_ALNUM | C_GRAPH | C_PRINT;
    if (c >= 'a' && c <= 'z')
        bits |= C_LOWER | C_ALPHA | C_ALNUM | C_GRAPH | C_PRINT;
    if (c >= '0' && c <= '9')
        bits |= C_DIGIT | C_ALNUM | C_GRAPH | C_PRINT | C_XDIGIT;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        bits |= C_XDIGIT;
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        bits |= C_SPACE;
    if (c == ' ' || c == '\t')
        bits |= C_BLANK;
    if (c == ' ')
        bits |= C_PRINT;
    if ((c >= 0 && c < 32) || c == 127)
        bits |= C_CNTRL;
    /* Punctuation is what remains of the printable characters, so this must follow the tests that
       set C_ALNUM. */
    if (c > ' ' && c < 127 && !(bits & C_ALNUM))
        bits |= C_PUNCT | C_GRAPH | C_PRINT;
    return bits;
}

static int macro_classes(int c)
{
    int bits = 0;
    if (isupper(c)) bits |= C_UPPER;
    if (islower(c)) bits |= C_LOWER;
    if (isdigit(c)) bits |= C_DIGIT;
    if (isalpha(c)) bits |= C_ALPHA;
    if (isalnum(c)) bits |= C_ALNUM;
    if (isspace(c)) bits |= C_SPACE;
    if (isprint(c)) bits |= C_PRINT;
    if (isgraph(c)) bits |= C_GRAPH;
    if (iscntrl(c)) bits |= C_CNTRL;
    if (isxdigit(c)) bits |= C_XDIGIT;
    if (ispunct(c)) bits |= C_PUNCT;
    if (isblank(c)) bits |= C_BLANK;
    return bits;
}

/* The same through the functions (the parentheses keep the macros out). */
static int function_classes(int c)
{
    int bits = 0;
    if ((isupper)(c)) bits |= C_UPPER;
    if ((islower)(c)) bits |= C_LOWER;
    if ((isdigit)(c)) bits |= C_DIGIT;
    if ((isalpha)(c)) bits |= C_ALPHA;
    if ((isalnum)(c)) bits |= C_ALNUM;
    if ((isspace)(c)) bits |= C_SPACE;
    if ((isprint)(c)) bits |= C_PRINT;
    if ((isgraph)(c)) bits |= C_GRAPH;
    if ((iscntrl)(c)) bits |= C_CNTRL;
    if ((isxdigit)(c)) bits |= C_XDIGIT;
    if ((ispunct)(c)) bits |= C_PUNCT;
    if ((isblank)(c)) bits |= C_BLANK;
    return bits;
}

static void test_ctype(void)
{
    int c;
    /* -1 stands for EOF, which belongs to no class, as do the codes from 128 up. They also check
       that the lookup copes with both ends of its range. */
    for (c = -1; c < 256; ++c) {
        int expected = expected_classes(c);
        int upper = (expected & C_UPPER) != 0, lower = (expected & C_LOWER) != 0;
        if (macro_classes(c) != expected)
            fail("ctype macros for %d: %x, expected %x", c, macro_classes(c), expected);
        if (function_classes(c) != expected)
            fail("ctype functions for %d: %x, expected %x", c, function_classes(c), expected);
        /* Upper and lower case lie 32 apart in ASCII; every other value, -1 included, must come
           back unchanged. */
        if (toupper(c) != (lower ? c - 32 : c) || tolower(c) != (upper ? c + 32 : c))
            fail("toupper/tolower for %d", c);
    }
}

/* ---- stdlib.h ---- */

static int compare_ints(const void *a, const void *b)
{
    int x = *(const int *)a, y = *(const int *)b;
    /* Comparing instead of subtracting avoids overflow for ints far apart, such as 32767 and -1 in
       16 bits. */
    return x < y ? -1 : x > y;
}

/* Three bytes, an element size that swapping by whole ints or longs can't handle. */
struct triple {
    unsigned char key, tag, pad;
};

static int compare_triples(const void *a, const void *b)
{
    return ((const struct triple *)a)->key - ((const struct triple *)b)->key;
}

static void test_qsort(void)
{
    static const int sizes[] = {0, 1, 2, 3, 7, 64, 257};
    int values[257];
    struct triple triples[50];
    size_t s, i;
    for (s = 0; s < sizeof sizes / sizeof sizes[0]; ++s) {
        int n = sizes[s];
        /* The remainder keeps the values between -50 and 50, so 257 elements must contain
           duplicates. */
        for (i = 0; i < (size_t)n; ++i)
            values[i] = (int)((i * 7919u) % 101u) - 50;
        qsort(values, (size_t)n, sizeof values[0], compare_ints);
        for (i = 1; i < (size_t)n; ++i)
            if (values[i - 1] > values[i])
                fail("qsort of %d ints: out of order at %d", n, (int)i);
    }
    /* Keys run from 50 down to 1 and each tag is its key plus 100. After sorting, element i must
       hold key i + 1 and tag 101 + i, which shows that elements moved as a whole. */
    for (i = 0; i < 50; ++i) {
        triples[i].key = (unsigned char)(50 - i);
        triples[i].tag = (unsigned char)(100 + 50 - i);
        triples[i].pad = 0xAA;
    }
    qsort(triples, 50, sizeof triples[0], compare_triples);
    for (i = 0; i < 50; ++i)
        if (triples[i].key != i + 1 || triples[i].tag != 101 + i || triples[i].pad != 0xAA)
            fail("qsort of 3-byte elements at %d", (int)i);
}

static void test_bsearch(void)
{
    int values[64];
    size_t i;
    for (i = 0; i < 64; ++i)
        values[i] = (int)i * 3;
    /* The array holds the multiples of 3 from 0 to 189, so the keys cover hits, gaps between
       elements and, with 190 and 191, values past the last one. */
    for (i = 0; i < 64 * 3; ++i) {
        int key = (int)i;
        int *found = bsearch(&key, values, 64, sizeof values[0], compare_ints);
        int right;
        if (found == NULL)
            right = i % 3 != 0;
        else
            right = i % 3 == 0 && *found == key;
        if (!right)
            fail("bsearch %d", key);
    }
    if (bsearch(values, values, 0, sizeof values[0], compare_ints) != NULL)
        fail("bsearch of nothing");
}


/* Whether a block at p can grow to n bytes where it is: in the large model only
   within its bank. */
static int may_grow_in_place(const void *p, unsigned long n)
{
#if !defined(__MNEAR) && !defined(__MHUGE)
    unsigned long a = (unsigned long)p;
    /* This compares the address just past the end, so a block that would end exactly at a bank
       boundary counts as unable to grow, and realloc may then move it. */
    return (a >> 16) == ((a + n) >> 16);
#else
    return p != NULL && n != 0;
#endif
}

static void test_malloc(void)
{
    char *a, *b, *c, *d, *first;
    int i;
    /* The first address is kept as the mark for an empty heap: later checks expect a block at the
       same place once everything has been freed. */
    a = first = malloc(10);
    b = malloc(20);
    c = malloc(30);
    if (!a || !b || !c || a == b || b == c)
        fail("malloc");
    memset(a, 1, 10);
    memset(b, 2, 20);
    memset(c, 3, 30);
    /* This leaves a hole between two used blocks, which the request for 16 bytes must take. */
    free(b);
    d = malloc(16);
    if (d != b)
        fail("malloc does not reuse a freed block");
    free(d);
    /* The block behind a is already free, so freeing a has to join the two; neither alone was
       allocated with 30 bytes. */
    free(a);
    d = malloc(30); /* a and b merged */
    if (d != a)
        fail("freed neighbours are not merged");
    if (c[0] != 3 || c[29] != 3)
        fail("a neighbour was overwritten");
    free(d);
    free(c);
    a = malloc(100);
    if (a != first)
        fail("the heap did not shrink back to its start");
    strcpy(a, "keep");
    b = realloc(a, 4000); /* a is the last block: grows in place */
    if ((b != a && may_grow_in_place(a, 4000)) || strcmp(b, "keep") != 0)
        fail("realloc in place");
    /* The small block sits behind b, so growing b to 8000 bytes has to move it and copy its
       contents. */
    c = malloc(8);
    b = realloc(b, 8000);
    if (b == a || strcmp(b, "keep") != 0)
        fail("realloc moving");
    if (realloc(b, 10) != b)
        fail("realloc shrinking");
    free(b);
    free(c);
    a = realloc(NULL, 5);
    if (a == NULL)
        fail("realloc(NULL)");
    free(a);
    /* This memory has been used by earlier blocks, so the zeros can't come from a fresh heap. */
    c = calloc(100, 3);
    for (i = 0; c && i < 300; ++i)
        if (c[i])
            fail("calloc not zeroed");
    free(c);
    errno = 0;
    /* The product wraps around: with a 16-bit size_t, 32769 * 2 = 65538 becomes 2. Without an
       overflow check calloc would hand out a tiny block. */
    if (calloc((size_t)-1 / 2 + 2, 2) != NULL || errno != ENOMEM)
        fail("calloc overflow");
    a = malloc(1);
    if (a != first)
        fail("freeing everything does not empty the heap");
    free(a);
}

#if !defined(__MNEAR) && !defined(__MHUGE)
static int same_bank(const void *p, size_t size)
{
    unsigned long a = (unsigned long)p;
    /* Compares the first and the last byte, so a block that ends exactly at a boundary still
       counts as inside its bank. */
    return (a >> 16) == ((a + size - 1) >> 16);
}

/* Blocks never cross a 64 KiB bank (large model); the host's heap holds three
   banks (the target's more; in the tiny model the heap is in bank 0 only). */
static void test_malloc_banks(void)
{
    char *big[4];
    int i;
    for (i = 0; i < 4; ++i) {
        big[i] = malloc(40000);
        /* The range starts one unsigned long before the block, so the word in front of it must lie
           in the same bank as well. A null result is skipped here and judged below. */
        if (big[i] && !same_bank(big[i] - sizeof(unsigned long), 40000 + sizeof(unsigned long)))
            fail("block %d crosses a bank boundary", i);
    }
    /* Two blocks of 40000 bytes exceed 65536, so each bank takes one. On the host the 4096 bytes
       after the third bank can't hold the fourth. */
    if (!big[0] || !big[1] || !big[2])
        fail("three 40000-byte blocks do not fit");
#ifndef LIBC_TEST_ON_TARGET
    if (big[3] != NULL)
        fail("the heap (three banks) is not full");
#endif
    if (malloc(65535) != NULL)
        fail("a block bigger than a bank");
    /* A fourth block that was refused is null, which free ignores. */
    for (i = 3; i >= 0; --i)
        free(big[i]);
    /* 60000 bytes fit only if a freed block has been joined with the unused rest of its bank. */
    big[0] = malloc(60000);
    if (!big[0] || !same_bank(big[0], 60000))
        fail("a 60000-byte block after freeing");
    free(big[0]);
}
#endif

#ifdef __MHUGE
/* In the huge model a block may be bigger than a bank. */
static void test_malloc_huge(void)
{
    char *big = malloc(100000UL);
    if (big == NULL) {
        fail("no block of 100000 bytes");
        return;
    }
    memset(big, 7, 100000UL);
    /* Checks the first byte, one 65535 bytes in, and the last, so an index that wraps at 16 bits
       would be noticed. */
    if (big[0] != 7 || big[65535UL] != 7 || big[99999UL] != 7)
        fail("a 100000-byte block");
    free(big);
}
#endif

#ifndef LIBC_TEST_ON_TARGET
static void register_b(void)
{
    putchar('b');
}

static void register_a(void)
{
    putchar('a');
}

static void exit_with_handlers(void)
{
    /* Handlers run in reverse order of registration, so the output must be "ba". Of the status 300
       only the low 8 bits survive: 300 - 256 = 44. */
    atexit(register_a);
    atexit(register_b);
    exit(300);
}

static void abort_now(void)
{
    abort();
}

static int assert_line;

static void assert_false(void)
{
    int one = 1;
    assert(one == 1);
    /* __LINE__ + 1 means the failing assert directly below, so no line may be inserted between the
       two. */
    assert_line = __LINE__ + 1;
    assert(one == 2);
}
#endif

/* No files; buffering requests are accepted; the "C" locale's multibyte
   functions; no command processor. */
static void test_environment(void)
{
    wchar_t wide[4];
    char narrow[4];
    errno = 0;
    /* Each operation on a file must fail, and fopen must also set errno, which was cleared just
       before. */
    if (fopen("x", "r") != NULL || errno == 0 || remove("x") == 0 || rename("x", "y") == 0)
        fail("files");
    if (fclose(stdout) != 0 || setvbuf(stdout, NULL, _IONBF, 0) != 0 ||
        setvbuf(stdout, NULL, 7, 0) == 0)
        fail("fclose/setvbuf");
    setbuf(stdout, NULL);
    /* Null asks whether the encoding has shift states (0 means none), an empty string is the null
       character with length 0, and a count of 0 leaves nothing to examine. */
    if (mblen(NULL, 1) != 0 || mblen("a", 1) != 1 || mblen("", 1) != 0 || mblen("a", 0) != -1)
        fail("mblen");
    /* Bytes and wide characters share the same numbers up to 255. 0x141 must be refused, not cut
       to its low byte 0x41, which would be 'A'. */
    if (mbtowc(wide, "\xe9", 1) != 1 || wide[0] != 0xe9 || wctomb(narrow, 0x41) != 1 ||
        narrow[0] != 'A' || wctomb(narrow, 0x141) != -1)
        fail("mbtowc/wctomb");
    if (mbstowcs(wide, "ab", 4) != 2 || wide[1] != 'b' || wide[2] != 0)
        fail("mbstowcs");
    if (wcstombs(narrow, wide, 4) != 2 || strcmp(narrow, "ab") != 0)
        fail("wcstombs");
    /* The low byte of 0x300 is 0, so cutting it would look like an empty string instead of an
       error. */
    wide[0] = 0x300;
    if (wcstombs(narrow, wide, 4) != (size_t)-1)
        fail("wcstombs of an unrepresentable character");
    if (system(NULL) != 0 || system("ls") != -1)
        fail("system");
    if (strtold("2.5", NULL) != 2.5)
        fail("strtold");
}

static void test_stdlib(void)
{
    div_t q = div(-7, 2);
    ldiv_t lq = ldiv(7L, -2L);
    lldiv_t llq = lldiv(-9LL, 4LL);
    int first, i, same = 1;
    if (abs(-5) != 5 || labs(-70000L) != 70000L || llabs(-5000000000LL) != 5000000000LL)
        fail("abs");
    /* Division truncates towards zero and the remainder takes the sign of the dividend: -7 = -3 *
       2 - 1 and 7 = -3 * -2 + 1. */
    if (q.quot != -3 || q.rem != -1 || lq.quot != -3 || lq.rem != 1 || llq.quot != -2 ||
        llq.rem != -1)
        fail("div/ldiv/lldiv");
    /* The loop moves the generator on by 100 steps, so getting the first value again proves that
       srand restarted it. */
    srand(1);
    first = rand();
    for (i = 0; i < 100; ++i) {
        int r = rand();
        if (r < 0 || r > RAND_MAX)
            fail("rand out of range");
    }
    srand(1);
    same = rand() == first;
    if (!same)
        fail("srand does not restart the sequence");
    if (getenv("PATH") != NULL)
        fail("getenv");
#ifndef LIBC_TEST_ON_TARGET
    host_clear_output();
    if (host_run_until_exit(exit_with_handlers) != 44)
        fail("exit status");
    expect_text(__LINE__, "atexit order", host_output(), "ba");
    /* host_run_until_exit would give -1 if abort returned, so this also checks that it doesn't. */
    if (host_run_until_exit(abort_now) != 134)
        fail("abort status");
    host_clear_output();
    if (host_run_until_exit(assert_false) != 134)
        fail("assert status");
    {
        char expected[128];
        /* assert_false has just stored the line of its failing assert, so this can be built only
           after the run. */
        snprintf(expected, sizeof expected, "Assertion failed: one == 2, file %s, line %d\n",
                 __FILE__, assert_line);
        expect_text(__LINE__, "assert", host_error_output(), expected);
    }
#endif
}

int main(void)
{
    test_printf_integers();
    test_printf_others();
    test_printf_floats();
    test_printf_buffers();
    test_printf_variants();
#ifndef LIBC_TEST_ON_TARGET
    test_streams();
    test_scanf_stream();
#endif
    test_strtol();
    test_strtod();
    test_sscanf();
    test_strings();
    test_ctype();
    test_qsort();
    test_bsearch();
    test_malloc();
#if !defined(__MNEAR) && !defined(__MHUGE)
    test_malloc_banks();
#endif
#ifdef __MHUGE
    test_malloc_huge();
#endif
    test_stdlib();
    /* This calls fclose on stdout, so it comes after the tests that compare printed output. */
    test_environment();
    if (failures) {
        char text[64];
        snprintf(text, sizeof text, "%d failures\n", failures);
        host_report(text);
    }
    /* The count itself would be a poor status: where only 8 bits are kept, 256 failures would look
       like success. */
    return failures != 0;
}
