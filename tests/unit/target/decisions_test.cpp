#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using Decisions = Target;

TEST_F(Decisions, MustConvert) {
  struct row { int from, to, expected; };
  // Types of the same width need no conversion, nor does a change of sign or a const qualifier.
  // FPTR4 to LONG still counts as one, and so does FPTR3 to FPTR4.
  const row plain[] = {
      {INT, U | INT, 0},  {U | CHAR, CHAR, 0}, {SHORT, INT, 0},   {INT, NPTR, 0},
      {NPTR, U | SHORT, 0}, {FPTR3, HPTR3, 0}, {HPTR4, FPTR4, 0}, {FPTR4, LONG, 1},
      {FPTR3, FPTR4, 1},  {CHAR, INT, 1},     {INT, LONG, 1},    {LONG, LLONG, 1},
      {FLOAT, DOUBLE, 0}, {DOUBLE, LDOUBLE, 0}, {FLOAT, LDOUBLE, 0}, {FLOAT, LONG, 1},
      {CONST | INT, INT, 0},
  };
  start_target();
  for (const row &r : plain) EXPECT_EQ(must_convert(r.from, r.to, 0), r.expected) << r.from << "->" << r.to;
  start_target({{"ieee"}});
  // With ieee, FLOAT has a format of its own, while DOUBLE and LDOUBLE still share one.
  EXPECT_EQ(must_convert(FLOAT, DOUBLE, 0), 1);
  EXPECT_EQ(must_convert(LDOUBLE, FLOAT, 0), 1);
  EXPECT_EQ(must_convert(DOUBLE, LDOUBLE, 0), 0);
}

TEST_F(Decisions, NarrowOperations) {
  start_target();
  for (int code : {icc::OR, icc::EOR, icc::AND, icc::LSL, icc::LSR, icc::ADD, icc::SUB, icc::NEGATE,
                   icc::NOT, icc::NEG, icc::COMPARE})
    EXPECT_EQ(narrow_op_ok(code, CHAR), 1) << code;
  // Multiplication is refused for CHAR of either sign but accepted for SHORT; DIV, MOD and MOVE
  // are refused even at the wider types tried.
  EXPECT_EQ(narrow_op_ok(icc::MUL, CHAR), 0);
  EXPECT_EQ(narrow_op_ok(icc::MUL, U | CHAR), 0);
  EXPECT_EQ(narrow_op_ok(icc::MUL, SHORT), 1);
  EXPECT_EQ(narrow_op_ok(icc::DIV, INT), 0);
  EXPECT_EQ(narrow_op_ok(icc::MOD, SHORT), 0);
  EXPECT_EQ(narrow_op_ok(icc::MOVE, INT), 0);
}

TEST_F(Decisions, CheapLoopSteps) {
  start_target();
  for (int64_t s : {1, 2}) EXPECT_EQ(cheap_loop_step(s), 1);
  for (int64_t s : {0, 3, 4, 8, 256, 512, -1}) EXPECT_EQ(cheap_loop_step(s), 0) << s;
  start_target({}, 0, /*speed=*/true);
  for (int64_t s : {1, 2, 4, 8, 256, 512}) EXPECT_EQ(cheap_loop_step(s), 1) << s;
  // Being a power of two is not enough, as 16 and 1024 stay expensive even when optimizing for
  // speed.
  for (int64_t s : {3, 16, 1024}) EXPECT_EQ(cheap_loop_step(s), 0) << s;
}

TEST_F(Decisions, CharacterMaps) {
  start_target();
  for (int c : {0, 10, 65, 97, 200, 255}) EXPECT_EQ(target_char(c), c);
  start_target({{"cbmascii"}});
  struct pair { int from, to; };
  // Many pairs swap, but letters go round in a cycle of three: 65 to 193, 193 to 97, 97 to 65.
  // Mapping a character twice would thus give a wrong result.
  const pair petscii[] = {
      {65, 193}, {90, 218}, {97, 65}, {122, 90}, {192, 96}, {193, 97}, {218, 122}, {8, 20}, {20, 8},
      {10, 13},  {13, 10},  {11, 17}, {17, 11},  {12, 147}, {147, 12}, {92, 191},  {191, 92},
      {95, 164}, {164, 95}, {96, 173}, {173, 96}, {123, 179}, {179, 123}, {124, 221}, {221, 124},
      {125, 171}, {171, 125}, {126, 177}, {177, 126}, {127, 223}, {223, 127}, {219, 123},
      {48, 48},  {32, 32},  {7, 7},    {0, 0},    {255, 255}, {220, 220}};
  for (pair p : petscii) EXPECT_EQ(target_char(p.from), p.to) << p.from;
  start_target({{"atascii"}});
  const pair atascii[] = {{7, 253}, {9, 127}, {10, 155}, {12, 125}, {8, 8}, {11, 11}, {13, 13}, {65, 65}};
  for (pair p : atascii) EXPECT_EQ(target_char(p.from), p.to) << p.from;
  // With both options cbmascii wins: 10 becomes 13 and not 155, and 9 stays as it is.
  start_target({{"cbmascii"}, {"atascii"}});
  EXPECT_EQ(target_char(10), 13);
  EXPECT_EQ(target_char(9), 9);
  EXPECT_EQ(target_char(65), 193);
}

TEST_F(Decisions, PragmaSection) {
  start_target();
  EXPECT_EQ(target_pragma("section"), 0);
  EXPECT_EQ(target_pragma("section   "), 0);
  EXPECT_EQ(target_pragma("opt 3"), 0);
  EXPECT_EQ(target_pragma("section mydata"), 1);
  EXPECT_EQ(target_pragma("section default"), 1);
}
