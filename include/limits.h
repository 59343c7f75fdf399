/* limits.h: sizes of the integer types on the 65816.
   char 8 bits, short and int 16, long 32, long long 64, two's complement.
   Plain char is signed; kelp's -unsigned-char option makes it unsigned, but the
   preprocessor cannot see that option, so compile with -D__CHAR_UNSIGNED__ as well
   to get the matching CHAR_MIN and CHAR_MAX. */
#ifndef _LIMITS_H
#define _LIMITS_H

#define CHAR_BIT   8
#define MB_LEN_MAX 1

#define SCHAR_MIN  (-128)
#define SCHAR_MAX  127
#define UCHAR_MAX  255
#ifdef __CHAR_UNSIGNED__
#define CHAR_MIN   0
#define CHAR_MAX   UCHAR_MAX
#else
#define CHAR_MIN   SCHAR_MIN
#define CHAR_MAX   SCHAR_MAX
#endif

/* unsigned short promotes to unsigned int (both 16 bits), hence the U. */
#define SHRT_MIN   (-32767 - 1)
#define SHRT_MAX   32767
#define USHRT_MAX  65535U

#define INT_MIN    (-32767 - 1)
#define INT_MAX    32767
#define UINT_MAX   65535U

#define LONG_MIN   (-2147483647L - 1)
#define LONG_MAX   2147483647L
#define ULONG_MAX  4294967295UL

/* long long exists only in C99 mode. */
#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define LLONG_MIN  (-9223372036854775807LL - 1)
#define LLONG_MAX  9223372036854775807LL
#define ULLONG_MAX 18446744073709551615ULL
#endif

#endif
