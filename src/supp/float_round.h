// Rounding of exact values into a floating format described by its precision
// and exponent range: decimal and hexadecimal constants, integers and host
// doubles, always to nearest with ties to even.
#pragma once
#include <cstdint>
#include <string>

// A binary floating format: x = m * 2^e with 0.5 <= |m| < 1 and m holding
// `mantissa_bits` significant bits; normal values have min_exp <= e <= max_exp.
// Below that, a format with subnormals keeps the quantum 2^(min_exp -
// mantissa_bits), one without flushes to zero. Beyond max_exp a format with
// infinities overflows to infinity, one without saturates to its largest value.
struct float_shape {
  int mantissa_bits;
  int min_exp;
  int max_exp;
  bool subnormals;
  bool infinities;
};

// The value D * 10^exp10 * 2^exp2, where D is the integer that `digits` (the
// constant's digits without its point, in base 10 or 16) spell, correctly
// rounded into the shape and returned as the host double of the same value.
// *overflow (when given) tells whether the value lies beyond the shape's range.
double round_digits_to_shape(const std::string &digits, int base, int64_t exp10, int64_t exp2,
                             const float_shape &s, bool *overflow = nullptr);

// A host value rounded into the shape (NaN stays NaN; infinities overflow).
double round_double_to_shape(double x, const float_shape &s);

// An integer (the magnitude and its sign) correctly rounded into the shape.
double round_integer_to_shape(uint64_t magnitude, bool negative, const float_shape &s);
