/* stdint.h: integer types of given widths.
   char 8 bits, short and int 16, long 32, long long 64. The 16-bit types are int
   (the processor's natural width), so the fast 8-bit types are int as well.
   intptr_t is int for the 2-byte pointers of the tiny model; far and huge pointers
   take 3 or 4 bytes, which only long holds. The 64-bit types need long long and are
   therefore defined in C99 mode only; without them intmax_t is long.
   There is no sig_atomic_t or wint_t here: the limits below describe int and
   unsigned int, the types the C library uses for them. */
#ifndef _STDINT_H
#define _STDINT_H

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define __HAVE_INT64 1
#endif

typedef signed char        int8_t;
typedef unsigned char      uint8_t;
typedef int                int16_t;
typedef unsigned int       uint16_t;
typedef long               int32_t;
typedef unsigned long      uint32_t;
#ifdef __HAVE_INT64
typedef long long          int64_t;
typedef unsigned long long uint64_t;
#endif

typedef signed char        int_least8_t;
typedef unsigned char      uint_least8_t;
typedef int                int_least16_t;
typedef unsigned int       uint_least16_t;
typedef long               int_least32_t;
typedef unsigned long      uint_least32_t;
#ifdef __HAVE_INT64
typedef long long          int_least64_t;
typedef unsigned long long uint_least64_t;
#endif

typedef int                int_fast8_t;
typedef unsigned int       uint_fast8_t;
typedef int                int_fast16_t;
typedef unsigned int       uint_fast16_t;
typedef long               int_fast32_t;
typedef unsigned long      uint_fast32_t;
#ifdef __HAVE_INT64
typedef long long          int_fast64_t;
typedef unsigned long long uint_fast64_t;
#endif

#ifdef __MNEAR
typedef int                intptr_t;
typedef unsigned int       uintptr_t;
#else
typedef long               intptr_t;
typedef unsigned long      uintptr_t;
#endif

#ifdef __HAVE_INT64
typedef long long          intmax_t;
typedef unsigned long long uintmax_t;
#else
typedef long               intmax_t;
typedef unsigned long      uintmax_t;
#endif

/* Limits of the exact-width types. */
#define INT8_MIN   (-128)
#define INT8_MAX   127
#define UINT8_MAX  255
#define INT16_MIN  (-32767 - 1)
#define INT16_MAX  32767
#define UINT16_MAX 65535U
#define INT32_MIN  (-2147483647L - 1)
#define INT32_MAX  2147483647L
#define UINT32_MAX 4294967295UL
#ifdef __HAVE_INT64
#define INT64_MIN  (-9223372036854775807LL - 1)
#define INT64_MAX  9223372036854775807LL
#define UINT64_MAX 18446744073709551615ULL
#endif

#define INT_LEAST8_MIN   INT8_MIN
#define INT_LEAST8_MAX   INT8_MAX
#define UINT_LEAST8_MAX  UINT8_MAX
#define INT_LEAST16_MIN  INT16_MIN
#define INT_LEAST16_MAX  INT16_MAX
#define UINT_LEAST16_MAX UINT16_MAX
#define INT_LEAST32_MIN  INT32_MIN
#define INT_LEAST32_MAX  INT32_MAX
#define UINT_LEAST32_MAX UINT32_MAX
#ifdef __HAVE_INT64
#define INT_LEAST64_MIN  INT64_MIN
#define INT_LEAST64_MAX  INT64_MAX
#define UINT_LEAST64_MAX UINT64_MAX
#endif

#define INT_FAST8_MIN   INT16_MIN
#define INT_FAST8_MAX   INT16_MAX
#define UINT_FAST8_MAX  UINT16_MAX
#define INT_FAST16_MIN  INT16_MIN
#define INT_FAST16_MAX  INT16_MAX
#define UINT_FAST16_MAX UINT16_MAX
#define INT_FAST32_MIN  INT32_MIN
#define INT_FAST32_MAX  INT32_MAX
#define UINT_FAST32_MAX UINT32_MAX
#ifdef __HAVE_INT64
#define INT_FAST64_MIN  INT64_MIN
#define INT_FAST64_MAX  INT64_MAX
#define UINT_FAST64_MAX UINT64_MAX
#endif

#ifdef __MNEAR
#define INTPTR_MIN  INT16_MIN
#define INTPTR_MAX  INT16_MAX
#define UINTPTR_MAX UINT16_MAX
#define PTRDIFF_MIN INT16_MIN
#define PTRDIFF_MAX INT16_MAX
#else
#define INTPTR_MIN  INT32_MIN
#define INTPTR_MAX  INT32_MAX
#define UINTPTR_MAX UINT32_MAX
#define PTRDIFF_MIN INT32_MIN
#define PTRDIFF_MAX INT32_MAX
#endif

#ifdef __HAVE_INT64
#define INTMAX_MIN  INT64_MIN
#define INTMAX_MAX  INT64_MAX
#define UINTMAX_MAX UINT64_MAX
#else
#define INTMAX_MIN  INT32_MIN
#define INTMAX_MAX  INT32_MAX
#define UINTMAX_MAX UINT32_MAX
#endif

#ifdef __SIZE_T_LONG
#define SIZE_MAX UINT32_MAX
#else
#define SIZE_MAX UINT16_MAX
#endif

#define SIG_ATOMIC_MIN INT16_MIN
#define SIG_ATOMIC_MAX INT16_MAX
/* wchar_t is unsigned short (see stddef.h). */
#define WCHAR_MIN 0
#define WCHAR_MAX UINT16_MAX
#define WINT_MIN  0U
#define WINT_MAX  UINT16_MAX

/* Constants of the least types, of the promoted type. */
#define INT8_C(c)   c
#define UINT8_C(c)  c
#define INT16_C(c)  c
#define UINT16_C(c) c ## U
#define INT32_C(c)  c ## L
#define UINT32_C(c) c ## UL
#ifdef __HAVE_INT64
#define INT64_C(c)   c ## LL
#define UINT64_C(c)  c ## ULL
#define INTMAX_C(c)  c ## LL
#define UINTMAX_C(c) c ## ULL
#else
#define INTMAX_C(c)  c ## L
#define UINTMAX_C(c) c ## UL
#endif

#endif
