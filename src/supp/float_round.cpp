// Correctly rounded conversions into a floating shape. Decimal and hexadecimal
// constants are evaluated exactly as a quotient of big integers, of which only
// the bits the shape keeps, a rounding bit and a sticky bit are developed.
#include "supp/float_round.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A non-negative big integer, 32-bit limbs, least significant first.
using big = std::vector<uint32_t>;

// Digits kept of a long constant: any exact midpoint between two values of a
// shape of at most 53 bits has fewer significant digits, so the digits after
// these only need to tell whether they are all zero.
constexpr size_t KEPT_DECIMAL_DIGITS = 800;
constexpr size_t KEPT_HEX_DIGITS = 40;
// Magnitudes beyond these powers are outside every shape (10^400, 2^5000 and
// their inverses): they overflow or vanish without big arithmetic.
constexpr int64_t DECIMAL_LIMIT = 400;
constexpr int64_t BINARY_LIMIT = 5000;

void trim(big &a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

void multiply_add(big &a, uint32_t m, uint32_t add) {
  uint64_t carry = add;
  for (uint32_t &limb : a) {
    uint64_t v = static_cast<uint64_t>(limb) * m + carry;
    limb = static_cast<uint32_t>(v);
    carry = v >> 32;
  }
  if (carry) a.push_back(static_cast<uint32_t>(carry));
}

void shift_left(big &a, int64_t n) {
  if (a.empty() || n <= 0) return;
  size_t limbs = static_cast<size_t>(n / 32);
  int bits = static_cast<int>(n % 32);
  if (bits) {
    uint32_t carry = 0;
    for (uint32_t &limb : a) {
      uint32_t next = limb >> (32 - bits);
      limb = (limb << bits) | carry;
      carry = next;
    }
    if (carry) a.push_back(carry);
  }
  a.insert(a.begin(), limbs, 0);
}

int64_t bit_length(const big &a) {
  if (a.empty()) return 0;
  int64_t n = static_cast<int64_t>(a.size() - 1) * 32;
  for (uint32_t top = a.back(); top; top >>= 1) n++;
  return n;
}

int compare(const big &a, const big &b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a -= b, where a >= b.
void subtract(big &a, const big &b) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); i++) {
    int64_t v = static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = v < 0;
    a[i] = static_cast<uint32_t>(v + (borrow << 32));
  }
  trim(a);
}

void multiply_by_power(big &a, uint32_t base, int64_t n) {
  for (; n > 0; n--) multiply_add(a, base, 0);
}

double overflow_value(bool negative, const float_shape &s) {
  double v = s.infinities ? std::numeric_limits<double>::infinity()
                          : std::ldexp(1.0 - std::ldexp(1.0, -s.mantissa_bits), s.max_exp);
  return negative ? -v : v;
}

double signed_zero(bool negative) { return negative ? -0.0 : 0.0; }

// Rounds (q + a sticky fraction when `sticky`) * 2^-k into the shape. q is not 0.
// A value beyond the largest of its shape sets `overflow_seen`.
bool overflow_seen = false;

double overflowed(bool negative, const float_shape &s) {
  overflow_seen = true;
  return overflow_value(negative, s);
}

double round_scaled(uint64_t q, int64_t k, bool sticky, bool negative, const float_shape &s) {
  int64_t q_bits = 0;
  for (uint64_t t = q; t; t >>= 1) q_bits++;
  int64_t e = q_bits - k;  // x = m * 2^e, 0.5 <= m < 1
  int64_t kept = s.mantissa_bits;
  if (e < s.min_exp && s.subnormals) kept -= s.min_exp - e;
  int64_t drop = q_bits - kept;
  uint64_t r = q;
  if (drop > 64) return signed_zero(negative);
  if (drop > 0) {
    uint64_t rest = drop == 64 ? q : q & ((uint64_t{1} << drop) - 1);
    uint64_t half = uint64_t{1} << (drop - 1);
    r = drop == 64 ? 0 : q >> drop;
    if (rest > half || (rest == half && (sticky || (r & 1)))) r++;
  } else {
    drop = 0;
  }
  if (r == 0) return signed_zero(negative);
  double v = std::ldexp(static_cast<double>(r), static_cast<int>(drop - k));
  int result_exp;
  std::frexp(v, &result_exp);
  if (result_exp > s.max_exp) return overflowed(negative, s);
  if (result_exp < s.min_exp && !s.subnormals) return signed_zero(negative);
  return negative ? -v : v;
}

// Rounds num / den (both not 0) into the shape.
double round_quotient(big num, big den, bool negative, const float_shape &s) {
  // Scale so that the quotient has mantissa_bits + 3 or + 4 bits.
  int64_t k = s.mantissa_bits + 3 - (bit_length(num) - bit_length(den));
  if (k > 0) shift_left(num, k);
  else shift_left(den, -k);
  uint64_t q = 0;
  for (int64_t i = bit_length(num) - bit_length(den); i >= 0; i--) {
    big shifted = den;
    shift_left(shifted, i);
    if (compare(num, shifted) >= 0) {
      subtract(num, shifted);
      q |= uint64_t{1} << i;
    }
  }
  return round_scaled(q, k, !num.empty(), negative, s);
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

double digits_value(const std::string &digits, int base, int64_t exp10, int64_t exp2,
                    const float_shape &s) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0.0;
  std::string significant = digits.substr(first);
  size_t keep = base == 16 ? KEPT_HEX_DIGITS : KEPT_DECIMAL_DIGITS;
  int64_t shift_per_digit = base == 16 ? 4 : 1;
  int64_t &scale = base == 16 ? exp2 : exp10;
  if (significant.size() > keep) {
    bool nonzero_rest = significant.find_first_not_of('0', keep) != std::string::npos;
    scale += static_cast<int64_t>(significant.size() - keep) * shift_per_digit;
    significant.resize(keep);
    if (nonzero_rest) {  // a digit that stands for the rest
      significant += '1';
      scale -= shift_per_digit;
    }
  }
  int64_t size = static_cast<int64_t>(significant.size());
  if (exp10 + size > DECIMAL_LIMIT || exp2 + 4 * size > BINARY_LIMIT) return overflowed(false, s);
  if (exp10 + size < -DECIMAL_LIMIT || exp2 + 4 * size < -BINARY_LIMIT) return 0.0;
  big num, den{1};
  for (char c : significant) multiply_add(num, static_cast<uint32_t>(base), static_cast<uint32_t>(digit_value(c)));
  trim(num);
  multiply_by_power(exp10 >= 0 ? num : den, 10, exp10 >= 0 ? exp10 : -exp10);
  if (exp2 >= 0) shift_left(num, exp2);
  else shift_left(den, -exp2);
  return round_quotient(num, den, false, s);
}

}  // namespace

double round_digits_to_shape(const std::string &digits, int base, int64_t exp10, int64_t exp2,
                             const float_shape &s, bool *overflow) {
  overflow_seen = false;
  double v = digits_value(digits, base, exp10, exp2, s);
  if (overflow) *overflow = overflow_seen;
  return v;
}

double round_double_to_shape(double x, const float_shape &s) {
  if (std::isnan(x) || x == 0.0) return x;
  bool negative = std::signbit(x);
  if (std::isinf(x)) return overflow_value(negative, s);
  int e;
  double m = std::frexp(std::fabs(x), &e);
  uint64_t q = static_cast<uint64_t>(std::ldexp(m, 53));
  return round_scaled(q, 53 - static_cast<int64_t>(e), false, negative, s);
}

double round_integer_to_shape(uint64_t magnitude, bool negative, const float_shape &s) {
  if (magnitude == 0) return 0.0;
  return round_scaled(magnitude, 0, false, negative, s);
}
