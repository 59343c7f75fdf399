// Numeric constants: base, digits, suffixes and the type rules of integer
// constants measured against the target's limits, and floating constants
// converted exactly and rounded into the target format of their type.
#include <cctype>
#include <string>

#include "frontend/parse_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/float_round.h"
#include "supp/types.h"

namespace parse_expr_detail {
namespace {

// Messages of this file.
constexpr int MSG_OUT_OF_RANGE = 211;
constexpr int MSG_UNSIGNED_DUE_TO_SIZE = 212;
constexpr int MSG_WRONG_NUMERIC = 75;
constexpr int MSG_ILLEGAL_NUMBER = 232;
constexpr int MSG_TRUNCATED = 363;

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

struct Scan {
  const char *p;
  int base = 10;
  bool malformed = false;  // reported with the characters left over
};

// Reads the prefix that selects the base.
void read_base(Scan &s) {
  const char *p = s.p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    s.base = 16;
    s.p += 2;
  } else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B') && !no_binary_constants && !ansi_mode) {
    s.base = 2;
    s.p += 2;
  } else if (p[0] == '0') {
    s.base = 8;
  }
}

bool has_char(const char *p, const char *set) {
  for (; *p; ++p)
    for (const char *q = set; *q; ++q)
      if (*p == *q) return true;
  return false;
}

// A binary exponent alone makes only a hexadecimal constant floating; on a
// decimal one (`1.0p3`) it is reported while the exponent is read.
bool is_floating(const Scan &s) {
  if (s.base == 16) return c99_mode && has_char(s.p, ".pP");
  if (s.base == 2) return false;
  return has_char(s.p, ".eE");
}

// ---- integers --------------------------------------------------------------

struct Suffix {
  bool u = false;
  int longs = 0;  // 0, 1 (l) or 2 (ll)
};

// Reads u, l and ll in any case and order; stops at anything else.
Suffix read_suffix(const char *&p) {
  Suffix sf;
  for (;;) {
    if ((*p == 'u' || *p == 'U') && !sf.u) {
      sf.u = true;
      ++p;
    } else if ((*p == 'l' || *p == 'L') && sf.longs == 0) {
      bool twice = (p[1] == 'l' || p[1] == 'L') && c99_mode;
      sf.longs = twice ? 2 : 1;
      p += twice ? 2 : 1;
    } else {
      return sf;
    }
  }
}

bool fits(uint64_t v, int typf) {
  int code = type_code_of(typf);
  if (typf & Q_UNSIGNED) return v <= target_umax[code];
  return v <= static_cast<uint64_t>(target_max[code]);
}

// The candidate types of an integer constant for its base and suffix, in order.
int candidate_types(const Suffix &sf, bool decimal, int out[6]) {
  const int U = Q_UNSIGNED;
  static const int all[] = {T_INT, T_INT | U, T_LONG, T_LONG | U, T_LLONG, T_LLONG | U};
  int n = 0;
  for (int t : all) {
    int code = type_code_of(t);
    bool is_unsigned = t & U;
    if (code == T_LLONG && !c99_mode) continue;
    if ((code == T_INT && sf.longs > 0) || (code == T_LONG && sf.longs > 1)) continue;
    if (sf.u && !is_unsigned) continue;
    // Decimal constants without u stay signed, except under C89, whose list
    // ends with unsigned long.
    if (decimal && !sf.u && is_unsigned && !(code == T_LONG && !c99_mode)) continue;
    out[n++] = t;
  }
  return n;
}

int integer_type(uint64_t v, const Suffix &sf, bool decimal) {
  int list[6];
  int n = candidate_types(sf, decimal, list);
  for (int i = 0; i < n; ++i)
    if (fits(v, list[i])) {
      if (list[i] == (T_LONG | Q_UNSIGNED) && !decimal && !sf.u && sf.longs == 0) error(MSG_UNSIGNED_DUE_TO_SIZE);
      return list[i];
    }
  // Beyond every candidate: an unsuffixed decimal C99 constant within the
  // unsigned long long range stays long long; otherwise the widest unsigned
  // type (the value was reported out of range already).
  if (decimal && !sf.u && c99_mode) return T_LLONG;
  return list[n - 1];
}

uint64_t widest_unsigned_max() { return c99_mode ? target_umax[T_LLONG] : target_umax[T_LONG]; }

NumericConstant integer_constant(Scan &s) {
  uint64_t v = 0;
  bool overflow = false;
  const uint64_t limit = widest_unsigned_max();
  // A prefix without digits ("0x") is no number.
  if (s.base != 8 && digit_value(*s.p) >= s.base) s.malformed = true;
  for (int d; (d = digit_value(*s.p)) < s.base; ++s.p) {
    uint64_t b = static_cast<uint64_t>(s.base);
    if (overflow || v > (limit - static_cast<uint64_t>(d)) / b)
      overflow = true;
    else
      v = v * b + static_cast<uint64_t>(d);
  }
  // Too large a constant keeps the largest value.
  if (overflow) {
    error(MSG_OUT_OF_RANGE);
    v = limit;
  }
  Suffix sf = read_suffix(s.p);
  int typf = integer_type(v, sf, s.base == 10);
  NumericConstant nc{typf, {}};
  set_mirrors_unsigned(v);
  store_constant(&nc.value, typf);
  return nc;
}

// ---- floating constants ---------------------------------------------------------

// The digits of a floating constant without its point, and the power of the
// base that the fraction digits stand for.
struct FloatingDigits {
  std::string digits;
  int64_t fraction_digits = 0;
};

FloatingDigits read_mantissa(Scan &s) {
  FloatingDigits m;
  for (; digit_value(*s.p) < s.base; ++s.p) m.digits += *s.p;
  if (*s.p != '.') return m;
  ++s.p;
  for (; digit_value(*s.p) < s.base; ++s.p, ++m.fraction_digits) m.digits += *s.p;
  return m;
}

struct Exponent {
  int64_t value = 0;
  bool binary = false;  // after p: a power of two
};

// The exponent after e or p (0 without one); a binary exponent is reported on
// a decimal constant (and still applied), a missing exponent digit always.
Exponent read_exponent(Scan &s) {
  char c = *s.p;
  Exponent x;
  x.binary = c == 'p' || c == 'P';
  bool binary = x.binary;
  if (!binary && c != 'e' && c != 'E') return x;
  if (binary && s.base != 16) error(MSG_WRONG_NUMERIC);
  ++s.p;
  bool negative = *s.p == '-';
  if (*s.p == '-' || *s.p == '+') ++s.p;
  if (!isdigit(static_cast<unsigned char>(*s.p))) {
    error(MSG_WRONG_NUMERIC);
    return x;
  }
  // Beyond this every value has overflowed or vanished already.
  int64_t units = 0;
  for (; isdigit(static_cast<unsigned char>(*s.p)); ++s.p)
    if (units < 100000) units = units * 10 + (*s.p - '0');
  x.value = negative ? -units : units;
  return x;
}

// The constant is converted exactly and rounded once, to nearest with ties to
// even, into the target format of its type.
NumericConstant floating_constant(Scan &s) {
  // Octal-looking digits of a floating constant are decimal.
  if (s.base == 8) s.base = 10;
  FloatingDigits m = read_mantissa(s);
  Exponent exponent = read_exponent(s);
  int typf = T_DOUBLE;
  if (*s.p == 'f' || *s.p == 'F') {
    typf = T_FLOAT;
    ++s.p;
  } else if (*s.p == 'l' || *s.p == 'L') {
    typf = T_LDOUBLE;
    ++s.p;
  }
  bool hex = s.base == 16;
  int64_t exp10 = (hex ? 0 : -m.fraction_digits) + (exponent.binary ? 0 : exponent.value);
  int64_t exp2 = (hex ? -4 * m.fraction_digits : 0) + (exponent.binary ? exponent.value : 0);
  bool overflow = false;
  double value = round_digits_to_shape(m.digits, s.base, exp10, exp2, target_float_shape(typf), &overflow);
  // Beyond the format's range the constant keeps the largest value (or infinity).
  if (overflow) error(MSG_TRUNCATED);
  NumericConstant nc{typf, {}};
  set_mirrors_double(value);
  store_constant(&nc.value, typf);
  return nc;
}

}  // namespace

NumericConstant numeric_constant(const std::string &text) {
  Scan s{text.c_str()};
  read_base(s);
  NumericConstant nc = is_floating(s) ? floating_constant(s) : integer_constant(s);
  if (*s.p || s.malformed) error(MSG_ILLEGAL_NUMBER);
  return nc;
}

}  // namespace parse_expr_detail
