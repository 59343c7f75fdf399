/*
 * Encodes doubles through m65816::encode_target_float and compares the bytes with tables, for the
 * default format and for the two that the msfp4 and ieee options select. The choice comes from
 * global options, so a test calls start_target first and then passes values through encoded, which
 * checks the reported size and returns the bytes. One table holds ordinary values for the three
 * formats; three more hold rounding ties and range ends. The last two tests look at the integer
 * view of an encoding and at NaN and infinity.
 */
#include <array>
#include <cmath>
#include <limits>
#include "machines/65816/float_format.h"
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using FloatFormat = Target;

namespace {

using bytes4 = std::array<unsigned, 4>;
using bytes8 = std::array<unsigned, 8>;

// One input with its bytes in each format. The default format negates the mantissa as a two's
// complement number: 2.5 has 0x50 after the exponent, so -2.5 has 0xb0. msfp4 sets the top bit of
// that byte instead, 0x20 becoming 0xa0, and its exponent byte is one higher.
struct row {
  double x;
  bytes4 kapfp, msfp4, ieee_float;
  bytes8 ieee_double;
};

// Expected bytes in address order.
const row rows[] = {
    {0.0, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {1.0, {0x80, 0x40, 0, 0}, {0x81, 0, 0, 0}, {0, 0, 0x80, 0x3f}, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
    {-1.0, {0x80, 0xc0, 0, 0}, {0x81, 0x80, 0, 0}, {0, 0, 0x80, 0xbf}, {0, 0, 0, 0, 0, 0, 0xf0, 0xbf}},
    {0.5, {0x7f, 0x40, 0, 0}, {0x80, 0, 0, 0}, {0, 0, 0, 0x3f}, {0, 0, 0, 0, 0, 0, 0xe0, 0x3f}},
    {-2.5, {0x81, 0xb0, 0, 0}, {0x82, 0xa0, 0, 0}, {0, 0, 0x20, 0xc0}, {0, 0, 0, 0, 0, 0, 0x04, 0xc0}},
    {3.14159, {0x81, 0x64, 0x87, 0xe8}, {0x82, 0x49, 0x0f, 0xd0}, {0xd0, 0x0f, 0x49, 0x40},
     {0x6e, 0x86, 0x1b, 0xf0, 0xf9, 0x21, 0x09, 0x40}},
    {-3.14159, {0x81, 0x9b, 0x78, 0x18}, {0x82, 0xc9, 0x0f, 0xd0}, {0xd0, 0x0f, 0x49, 0xc0},
     {0x6e, 0x86, 0x1b, 0xf0, 0xf9, 0x21, 0x09, 0xc0}},
    {1e30, {0xe3, 0x64, 0xf9, 0x65}, {0xe4, 0x49, 0xf2, 0xca}, {0xca, 0xf2, 0x49, 0x71},
     {0xea, 0x8c, 0xa0, 0x39, 0x59, 0x3e, 0x29, 0x46}},
    {1e-30, {0x1c, 0x51, 0x21, 0x30}, {0x1d, 0x22, 0x42, 0x60}, {0x60, 0x42, 0xa2, 0x0d},
     {0xa0, 0xc2, 0xeb, 0xfe, 0x4b, 0x48, 0xb4, 0x39}},
};

// Values at rounding ties and at the ends of each 4-byte format.
struct edge {
  double x;
  bytes4 expected;
};
const double ONE_ULP23 = std::ldexp(1.0, -22), ONE_ULP24 = std::ldexp(1.0, -23);
// The fifth row is a quarter step below 1.0, as the step just under 1.0 is 2^-23 and the distance
// 2^-25. The last row clamps to 0x800001, the negation of 0x7fffff.
const edge default_edges[] = {
    {1 + ONE_ULP23 / 2, {0x80, 0x40, 0, 0}},          // tie: to the even mantissa
    {1 + 3 * ONE_ULP23 / 2, {0x80, 0x40, 0, 0x02}},   // tie: up to the even one
    {1 + ONE_ULP23 / 2 + std::ldexp(1.0, -40), {0x80, 0x40, 0, 0x01}},
    {-(1 + 3 * ONE_ULP23 / 2), {0x80, 0xbf, 0xff, 0xfe}},
    {1 - ONE_ULP23 / 8, {0x80, 0x40, 0, 0}},          // rounds up into the next exponent
    {std::ldexp(1.0, -128), {0x00, 0x40, 0, 0}},      // the smallest magnitude
    {std::ldexp(1.0, -129), {0, 0, 0, 0}},            // below it: zero
    {std::ldexp(1.0, 128) * (1 - std::ldexp(1.0, -23)), {0xff, 0x7f, 0xff, 0xff}},
    {std::ldexp(1.0, 128), {0xff, 0x7f, 0xff, 0xff}},  // beyond: the largest magnitude
    {-1e300, {0xff, 0x80, 0, 0x01}},
};
// Exponent 0xff stands for 2^126 here, since 1.0 has 0x81. So 2^127 is already out of range and
// clamps, while the default format still holds it.
const edge msfp4_edges[] = {
    {1 + ONE_ULP24 / 2, {0x81, 0, 0, 0}},
    {1 + 3 * ONE_ULP24 / 2, {0x81, 0, 0, 0x02}},
    {-(1 + 3 * ONE_ULP24 / 2), {0x81, 0x80, 0, 0x02}},
    {std::ldexp(1.0, -128), {0x01, 0, 0, 0}},
    {std::ldexp(1.0, -129), {0, 0, 0, 0}},
    {std::ldexp(1.0, 127), {0xff, 0x7f, 0xff, 0xff}},
    {-std::ldexp(1.0, 127), {0xff, 0xff, 0xff, 0xff}},
};
const edge ieee_single_edges[] = {
    {1 + ONE_ULP24 / 2, {0, 0, 0x80, 0x3f}},
    {1 + 3 * ONE_ULP24 / 2, {0x02, 0, 0x80, 0x3f}},
    {std::ldexp(1.0, -149), {0x01, 0, 0, 0}},         // the smallest subnormal
    {std::ldexp(1.0, -150), {0, 0, 0, 0}},            // half of it: the even zero
    {3 * std::ldexp(1.0, -150), {0x02, 0, 0, 0}},
    {std::ldexp(1.0, 128), {0, 0, 0x80, 0x7f}},       // infinity
};

// N is how many bytes to compare and must not exceed what the encoder writes, because b is not
// cleared beforehand.
template <size_t N>
std::array<unsigned, N> encoded(double x, int typf, int expected_size) {
  unsigned char b[8];
  EXPECT_EQ(m65816::encode_target_float(x, typf, b), expected_size) << x;
  std::array<unsigned, N> out{};
  for (size_t i = 0; i < N; i++) out[i] = b[i];
  return out;
}

}  // namespace

TEST_F(FloatFormat, DefaultFormat) {
  start_target();
  for (const row &r : rows)
    for (int t : {FLOAT, DOUBLE, LDOUBLE}) EXPECT_EQ(encoded<4>(r.x, t, 4), r.kapfp) << r.x;
}

TEST_F(FloatFormat, Msfp4) {
  start_target({{"msfp4"}});
  for (const row &r : rows) EXPECT_EQ(encoded<4>(r.x, DOUBLE, 4), r.msfp4) << r.x;
}

TEST_F(FloatFormat, Ieee) {
  start_target({{"ieee"}});
  for (const row &r : rows) {
    EXPECT_EQ(encoded<4>(r.x, FLOAT, 4), r.ieee_float) << r.x;
    EXPECT_EQ(encoded<8>(r.x, DOUBLE, 8), r.ieee_double) << r.x;
    EXPECT_EQ(encoded<8>(r.x, LDOUBLE, 8), r.ieee_double) << r.x;
  }
}

// Three formats can share one test because start_target restores the option table each time, so
// msfp4 is no longer given when ieee is.
TEST_F(FloatFormat, RoundsToNearestTiesToEvenAndKeepsTheRange) {
  start_target();
  for (const edge &e : default_edges) EXPECT_EQ(encoded<4>(e.x, FLOAT, 4), e.expected) << e.x;
  start_target({{"msfp4"}});
  for (const edge &e : msfp4_edges) EXPECT_EQ(encoded<4>(e.x, FLOAT, 4), e.expected) << e.x;
  start_target({{"ieee"}});
  for (const edge &e : ieee_single_edges) EXPECT_EQ(encoded<4>(e.x, FLOAT, 4), e.expected) << e.x;
}

// The bytes 81 64 87 e8 read from the low end give 0xe8876481. Its top bit is set, so the expected
// value goes through int32_t to become negative.
TEST_F(FloatFormat, ValueIsLittleEndianAndSigned) {
  start_target();
  EXPECT_EQ(m65816::target_float_value(1.0, FLOAT), 0x4080);
  EXPECT_EQ(m65816::target_float_value(-1.0, FLOAT), 0xc080);
  EXPECT_EQ(m65816::target_float_value(3.14159, FLOAT), static_cast<int32_t>(0xe8876481u));
  start_target({{"ieee"}});
  EXPECT_EQ(m65816::target_float_value(1.0, FLOAT), 0x3f800000);
  EXPECT_EQ(m65816::target_float_value(-1.0, DOUBLE), static_cast<int64_t>(0xbff0000000000000u));
}

// NaN becomes zero, and the infinities share an exponent byte but differ in the rest. ieee is left
// out because it can represent infinity, as its edge table shows.
TEST_F(FloatFormat, NonFiniteValuesDoNotBreakTheOldFormats) {
  const double inf = std::numeric_limits<double>::infinity();
  for (auto options : {std::vector<given_option>{}, {{"msfp4"}}}) {
    start_target(options);
    EXPECT_EQ(encoded<4>(std::nan(""), FLOAT, 4), (bytes4{0, 0, 0, 0}));
    bytes4 pos = encoded<4>(inf, FLOAT, 4), neg = encoded<4>(-inf, FLOAT, 4);
    EXPECT_EQ(pos[0], neg[0]);
    EXPECT_NE(pos, neg);
  }
}
