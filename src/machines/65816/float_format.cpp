// The three floating formats: the default format, the 4-byte Microsoft
// format (msfp4) and IEEE 754 (ieee).
#include "machines/65816/float_format.h"
#include <cmath>
#include <cstring>
#include <limits>
#include "machines/65816/machine.h"

namespace m65816 {

namespace {

// The non-IEEE formats know neither infinities nor NaNs: infinities become
// the largest finite double (whose exponent then wraps like every other
// out-of-range exponent), NaNs become zero.
double finite_value(double x) {
  if (std::isnan(x)) return 0.0;
  if (std::isinf(x)) return std::copysign(std::numeric_limits<double>::max(), x);
  return x;
}

// x = m * 2^e with 0.5 <= |m| < 1; the exponent byte is e + 127, the
// mantissa trunc(m * 2^23) as a 24-bit two's-complement number, high byte first.
void encode_default(double x, unsigned char b[4]) {
  std::memset(b, 0, 4);
  if (x == 0.0) return;
  int e;
  double m = std::frexp(x, &e);
  uint32_t mantissa = static_cast<uint32_t>(static_cast<int32_t>(std::trunc(std::ldexp(m, 23))));
  b[0] = static_cast<unsigned char>((e + 127) & 0xff);
  b[1] = static_cast<unsigned char>(mantissa >> 16);
  b[2] = static_cast<unsigned char>(mantissa >> 8);
  b[3] = static_cast<unsigned char>(mantissa);
}

// Exponent byte e + 128 (0 for zero); the mantissa trunc(|m| * 2^24) loses its
// always-set top bit, whose place carries the sign.
void encode_msfp4(double x, unsigned char b[4]) {
  std::memset(b, 0, 4);
  if (x == 0.0) return;
  int e;
  double m = std::frexp(x, &e);
  uint32_t mantissa = static_cast<uint32_t>(std::trunc(std::ldexp(std::fabs(m), 24))) & 0x7fffff;
  if (m < 0) mantissa |= 0x800000;
  b[0] = static_cast<unsigned char>((e + 128) & 0xff);
  b[1] = static_cast<unsigned char>(mantissa >> 16);
  b[2] = static_cast<unsigned char>(mantissa >> 8);
  b[3] = static_cast<unsigned char>(mantissa);
}

void store_little_endian(uint64_t bits, int size, unsigned char *b) {
  for (int i = 0; i < size; i++) b[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int encode_ieee(double x, int size, unsigned char *b) {
  if (size == 4) {
    float f = static_cast<float>(x);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    store_little_endian(bits, 4, b);
  } else {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    store_little_endian(bits, 8, b);
  }
  return size;
}

}  // namespace

int encode_target_float(double x, int typf, unsigned char bytes[8]) {
  std::memset(bytes, 0, 8);
  switch (tgt.fformat) {
    case FLOAT_IEEE: return encode_ieee(x, code_of(typf) == T_FLOAT ? 4 : 8, bytes);
    case FLOAT_MSFP4: encode_msfp4(finite_value(x), bytes); return 4;
    default: encode_default(finite_value(x), bytes); return 4;
  }
}

int64_t target_float_value(double x, int typf) {
  unsigned char b[8];
  int size = encode_target_float(x, typf, b);
  uint64_t v = 0;
  for (int i = size - 1; i >= 0; i--) v = (v << 8) | b[i];
  if (size == 4) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<int64_t>(v);
}

}  // namespace m65816
