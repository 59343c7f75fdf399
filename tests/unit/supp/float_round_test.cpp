// Correctly rounded conversions into floating shapes, checked against the host's
// conversions of decimal text (correctly rounded to IEEE single and double).
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "supp/float_round.h"

namespace {

constexpr float_shape SINGLE{24, -125, 128, true, true};
constexpr float_shape DOUBLE{53, -1021, 1024, true, true};

// Digits and decimal exponent of a literal written as "<digits>e<exp10>".
double converted(const std::string &digits, int exp10, const float_shape &s) {
  return round_digits_to_shape(digits, 10, exp10, 0, s);
}

std::string random_digits(std::mt19937_64 &rng) {
  std::uniform_int_distribution<int> length(1, 40), digit(0, 9);
  std::string d;
  for (int n = length(rng); n > 0; n--) d += static_cast<char>('0' + digit(rng));
  return d;
}

}  // namespace

TEST(FloatRound, DecimalDigitsAgreeWithTheHostConversions) {
  std::mt19937_64 rng(20270102);
  std::uniform_int_distribution<int> exponent(-360, 330);
  for (int i = 0; i < 20000; i++) {
    std::string digits = random_digits(rng);
    int e = exponent(rng);
    std::string text = digits + "e" + std::to_string(e);
    EXPECT_EQ(converted(digits, e, DOUBLE), std::strtod(text.c_str(), nullptr)) << text;
    EXPECT_EQ(converted(digits, e, SINGLE), static_cast<double>(std::strtof(text.c_str(), nullptr))) << text;
  }
}

TEST(FloatRound, TiesGoToEven) {
  // 2^53 + 1 and 2^53 + 3 lie halfway between two doubles.
  EXPECT_EQ(converted("9007199254740993", 0, DOUBLE), 9007199254740992.0);
  EXPECT_EQ(converted("9007199254740995", 0, DOUBLE), 9007199254740996.0);
  // Just above the tie: up, however far down the difference lies.
  EXPECT_EQ(converted("90071992547409930000000000000000000000000000000000001", -37, DOUBLE),
            9007199254740994.0);
  EXPECT_EQ(round_integer_to_shape(16777217, false, SINGLE), 16777216.0);
  EXPECT_EQ(round_integer_to_shape(16777219, true, SINGLE), -16777220.0);
  EXPECT_EQ(round_double_to_shape(1.0 + std::ldexp(1.0, -24), SINGLE), 1.0);
}

TEST(FloatRound, HexadecimalDigitsAreExact) {
  EXPECT_EQ(round_digits_to_shape("18", 16, 0, -4 - 2, DOUBLE), 0.375);  // 0x1.8p-2
  EXPECT_EQ(round_digits_to_shape("1000001", 16, 0, -24, SINGLE), 1.0);   // 0x1.000001p0: below half
  EXPECT_EQ(round_digits_to_shape("1", 16, 0, -1074, DOUBLE), std::ldexp(1.0, -1074));
  EXPECT_EQ(round_digits_to_shape("1", 16, 0, -1075, DOUBLE), 0.0);       // half the smallest: even 0
}

TEST(FloatRound, TheRangeEndsAsTheShapeSays) {
  const float_shape saturating{23, -127, 128, false, false};
  bool overflow = false;
  EXPECT_TRUE(std::isinf(round_digits_to_shape("1", 10, 39, 0, SINGLE, &overflow)));
  EXPECT_TRUE(overflow);
  EXPECT_EQ(round_digits_to_shape("1", 10, 39, 0, saturating, &overflow),
            std::ldexp(1.0 - std::ldexp(1.0, -23), 128));
  EXPECT_TRUE(overflow);
  EXPECT_NEAR(round_digits_to_shape("1", 10, 38, 0, saturating, &overflow), 1e38, 1e31);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(round_digits_to_shape("1", 10, -39, 0, saturating), 0.0);     // below 2^-128: flushed
  EXPECT_EQ(round_digits_to_shape("1", 10, 99999, 0, DOUBLE), INFINITY);
  EXPECT_EQ(round_digits_to_shape("1", 10, -99999, 0, DOUBLE), 0.0);
  EXPECT_EQ(round_double_to_shape(-INFINITY, saturating), -std::ldexp(1.0 - std::ldexp(1.0, -23), 128));
}
