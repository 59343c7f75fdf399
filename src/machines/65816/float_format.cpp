// The three floating formats: the default format, the 4-byte Microsoft
// format (msfp4) and IEEE 754 (ieee). Every value is first rounded into its
// format (to nearest, ties to even), so that the fields below are exact.
#include "machines/65816/float_format.h"
#include <cmath>
#include <cstring>
#include "machines/65816/machine.h"
#include "machines/target.h"
#include "supp/float_round.h"

namespace m65816 {

namespace {

// x = m * 2^e with 0.5 <= |m| < 1: the default format keeps 23 bits of |m|
// (a 24-bit two's-complement field) and e from -127 (byte 0 = 0) to 128;
// msfp4 24 bits and e from -127 to 127 (byte 0 = 0 is zero); IEEE single and
// double the usual ranges, with subnormals and infinities.
constexpr float_shape DEFAULT_SHAPE{23, -127, 128, false, false};
constexpr float_shape MSFP4_SHAPE{24, -127, 127, false, false};
constexpr float_shape IEEE_SINGLE_SHAPE{24, -125, 128, true, true};
constexpr float_shape IEEE_DOUBLE_SHAPE{53, -1021, 1024, true, true};

// The non-IEEE formats know no NaN: it becomes zero (infinities saturate).
double rounded_value(double x, int typf) {
  if (std::isnan(x) && tgt.fformat != FLOAT_IEEE) return 0.0;
  return round_double_to_shape(x, target_float_shape(typf));
}

void store_high_first(uint32_t field, unsigned char b[4]) {
  b[1] = static_cast<unsigned char>(field >> 16);
  b[2] = static_cast<unsigned char>(field >> 8);
  b[3] = static_cast<unsigned char>(field);
}

// The exponent byte is e + 127, the mantissa m * 2^23 as a 24-bit
// two's-complement number, high byte first.
void encode_default(double x, unsigned char b[4]) {
  std::memset(b, 0, 4);
  if (x == 0.0) return;
  int e;
  double m = std::frexp(x, &e);
  b[0] = static_cast<unsigned char>(e + 127);
  store_high_first(static_cast<uint32_t>(static_cast<int32_t>(std::ldexp(m, 23))) & 0xffffff, b);
}

// Exponent byte e + 128 (0 for zero); the mantissa |m| * 2^24 loses its
// always-set top bit, whose place carries the sign.
void encode_msfp4(double x, unsigned char b[4]) {
  std::memset(b, 0, 4);
  if (x == 0.0) return;
  int e;
  double m = std::frexp(x, &e);
  uint32_t mantissa = static_cast<uint32_t>(std::ldexp(std::fabs(m), 24)) & 0x7fffff;
  if (m < 0) mantissa |= 0x800000;
  b[0] = static_cast<unsigned char>(e + 128);
  store_high_first(mantissa, b);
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
  double v = rounded_value(x, typf);
  switch (tgt.fformat) {
    case FLOAT_IEEE: return encode_ieee(v, code_of(typf) == T_FLOAT ? 4 : 8, bytes);
    case FLOAT_MSFP4: encode_msfp4(v, bytes); return 4;
    default: encode_default(v, bytes); return 4;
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

double target_float_rounded(double x, int typf) { return rounded_value(x, typf); }

}  // namespace m65816

float_shape target_float_shape(int typf) {
  using namespace m65816;
  switch (tgt.fformat) {
    case FLOAT_IEEE: return code_of(typf) == T_FLOAT ? IEEE_SINGLE_SHAPE : IEEE_DOUBLE_SHAPE;
    case FLOAT_MSFP4: return MSFP4_SHAPE;
    default: return DEFAULT_SHAPE;
  }
}
