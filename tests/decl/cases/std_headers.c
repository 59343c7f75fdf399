/* The compiler's freestanding headers: every type and limit they give, checked
   against the target's sizes in the memory model chosen by the .args file. */
#include <stddef.h>
#include <stdint.h>
#include <inttypes.h>
#include <limits.h>
#include <float.h>
#include <stdbool.h>
#include <stdarg.h>
#include <iso646.h>
/* A false condition gives the array size -1, a constraint violation, so a failed check shows up at
   compile time under its own name. */
#define CHECK(name, cond) int name[(cond) ? 1 : -1]

/* INT_MIN is compared with -32767 - 1 because 32768 does not fit a 16-bit int, which would make
   -32768 a long. */
CHECK(int_limits, sizeof(int) == 2 && INT_MAX == 32767 && INT_MIN == -32767 - 1
      && UINT_MAX == 65535u && LONG_MAX == 2147483647L && CHAR_BIT == 8
      && SCHAR_MIN == -128 && UCHAR_MAX == 255 && LLONG_MAX == 9223372036854775807LL);
CHECK(exact_widths, sizeof(int8_t) == 1 && sizeof(int16_t) == 2 && sizeof(int32_t) == 4
      && sizeof(int64_t) == 8 && sizeof(uint_least8_t) == 1 && sizeof(int_fast16_t) == 2);
CHECK(stdint_limits, INT16_MAX == 32767 && UINT16_MAX == 65535u && INT32_MIN < 0
      && UINT64_MAX > 0 && INTMAX_MAX == INT64_MAX && SIZE_MAX > 0);
/* A plain 1 is a 2-byte int, so sizes 4 and 8 show that the macros widen the constant. */
CHECK(constant_macros, sizeof(INT32_C(1)) == 4 && sizeof(UINT64_C(1)) == 8);
#ifdef __MHUGE
CHECK(size_type, sizeof(size_t) == 4 && sizeof(ptrdiff_t) == 4 && sizeof(intptr_t) >= 3);
#elif defined(__MNEAR)
CHECK(size_type, sizeof(size_t) == 2 && sizeof(ptrdiff_t) == 2 && sizeof(intptr_t) == 2);
#else
CHECK(size_type, sizeof(size_t) == 2 && sizeof(ptrdiff_t) == 4 && sizeof(intptr_t) >= 3);
#endif
CHECK(boolean, true == 1 && false == 0 && sizeof(bool) == 1);
CHECK(iso646, (1 and 1) && (0 or 1) && (not 0) && (5 bitand 4) == 4);

struct S { int x; char y; long z; };
/* With a 2-byte int, a 1-byte char and no padding, y is at 2 and z at 2 + 1 = 3. */
CHECK(offsets, offsetof(struct S, y) == 2 && offsetof(struct S, z) == 3);

double largest = DBL_MAX;
float epsilon = FLT_EPSILON;
CHECK(float_digits, FLT_RADIX == 2 && FLT_MANT_DIG >= 20 && DBL_DIG >= 6);

wchar_t wide;
/* The PRI macros expand to string literals, which join with their neighbours into one format. */
const char *format = "%" PRId32 " %" PRIu64 " %" PRIxPTR;

int first_extra(int n, ...)
{
    va_list ap;
    int r;
    /* n is the last named parameter, after which the variable arguments begin. */
    va_start(ap, n);
    r = va_arg(ap, int);
    va_end(ap);
    return r;
}
