/* float.h: characteristics of the floating types.
   Without the code generator's ieee option, float, double and long double share one
   4-byte format:
   - the default one (__KAPFP__): x = m * 2^e, 0.5 <= |m| < 1, exponent byte e + 127
     (e from -127 to 128), a 24-bit two's-complement mantissa m * 2^23: 23
     significant bits, none hidden;
   - msfp4 (__MSFP4__): exponent byte e + 128 (0 means zero, so e from -127 to 127),
     24 significant bits with the leading one hidden.
   With ieee, float is IEEE single and double and long double are IEEE double. No
   macro tells that to the preprocessor: kd defines __IEEEFP__ with -ieee; when running
   kelp directly, give -D__IEEEFP__ together with -ieee.
   The values are written with 17 significant digits, which is exact for every one of
   them. Constants and the runtime's results are rounded to nearest (ties to even),
   hence FLT_ROUNDS 1. */
#ifndef _FLOAT_H
#define _FLOAT_H

#define FLT_RADIX  2
#define FLT_ROUNDS 1

#if defined(__IEEEFP__)

#define FLT_MANT_DIG   24
#define FLT_DIG        6
#define FLT_MIN_EXP    (-125)
#define FLT_MAX_EXP    128
#define FLT_MIN_10_EXP (-37)
#define FLT_MAX_10_EXP 38
#define FLT_MAX        3.4028234663852886e+38F
#define FLT_MIN        1.1754943508222875e-38F
#define FLT_EPSILON    1.1920928955078125e-07F

#define DBL_MANT_DIG   53
#define DBL_DIG        15
#define DBL_MIN_EXP    (-1021)
#define DBL_MAX_EXP    1024
#define DBL_MIN_10_EXP (-307)
#define DBL_MAX_10_EXP 308
#define DBL_MAX        1.7976931348623157e+308
#define DBL_MIN        2.2250738585072014e-308
#define DBL_EPSILON    2.2204460492503131e-16

#define LDBL_MAX       1.7976931348623157e+308L
#define LDBL_MIN       2.2250738585072014e-308L
#define LDBL_EPSILON   2.2204460492503131e-16L
#define __FLT_DECIMAL_DIG 17

#elif defined(__MSFP4__)

#define FLT_MANT_DIG   24
#define FLT_DIG        6
#define FLT_MIN_EXP    (-127)
#define FLT_MAX_EXP    127
#define FLT_MIN_10_EXP (-38)
#define FLT_MAX_10_EXP 38
#define FLT_MAX        1.7014117331926443e+38F
#define FLT_MIN        2.9387358770557188e-39F
#define FLT_EPSILON    1.1920928955078125e-07F
#define __FLT_DECIMAL_DIG 9

#else /* the default format */

#define FLT_MANT_DIG   23
#define FLT_DIG        6
#define FLT_MIN_EXP    (-127)
#define FLT_MAX_EXP    128
#define FLT_MIN_10_EXP (-38)
#define FLT_MAX_10_EXP 38
#define FLT_MAX        3.4028232635611926e+38F
#define FLT_MIN        2.9387358770557188e-39F
#define FLT_EPSILON    2.384185791015625e-07F
#define __FLT_DECIMAL_DIG 8

#endif

#ifndef __IEEEFP__
/* double and long double are the float format. */
#define DBL_MANT_DIG   FLT_MANT_DIG
#define DBL_DIG        FLT_DIG
#define DBL_MIN_EXP    FLT_MIN_EXP
#define DBL_MAX_EXP    FLT_MAX_EXP
#define DBL_MIN_10_EXP FLT_MIN_10_EXP
#define DBL_MAX_10_EXP FLT_MAX_10_EXP
#define DBL_MAX        ((double)FLT_MAX)
#define DBL_MIN        ((double)FLT_MIN)
#define DBL_EPSILON    ((double)FLT_EPSILON)
#define LDBL_MAX       ((long double)FLT_MAX)
#define LDBL_MIN       ((long double)FLT_MIN)
#define LDBL_EPSILON   ((long double)FLT_EPSILON)
#endif

/* long double is double. */
#define LDBL_MANT_DIG   DBL_MANT_DIG
#define LDBL_DIG        DBL_DIG
#define LDBL_MIN_EXP    DBL_MIN_EXP
#define LDBL_MAX_EXP    DBL_MAX_EXP
#define LDBL_MIN_10_EXP DBL_MIN_10_EXP
#define LDBL_MAX_10_EXP DBL_MAX_10_EXP

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define FLT_EVAL_METHOD 0
#define DECIMAL_DIG     __FLT_DECIMAL_DIG
#endif

#endif
