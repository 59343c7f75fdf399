/*
 * Checks which registers may hold a value of a given type and how register pairs split into
 * halves. register_usable takes a register number, a type and a mode, and its answer also depends
 * on the options and optimizer flags of the last start_target call. The expectations use raw
 * register numbers, so they are tied to the numbering of the register name table.
 */
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using Registers = Target;

namespace {
constexpr int64_t OPT_ON = 2;
}

TEST_F(Registers, PairAOverXNeedsOptimizerAndNoRax) {
  start_target();
  EXPECT_EQ(register_usable(7, LONG, 0), 0);
  start_target({}, OPT_ON);
  EXPECT_EQ(register_usable(7, LONG, 0), 1);
  start_target({{"no-rax"}}, OPT_ON);
  EXPECT_EQ(register_usable(7, LONG, 0), 0);
}

TEST_F(Registers, UsableByClass) {
  struct row {
    int r, typf, mode, expected;
  };
  // Without the optimizer, a takes a near pointer only in the row with mode -1, and x takes near
  // pointers but no integers. The numbers 62 and -1 lie outside the table and must yield 0.
  const row rows[] = {
      {0, INT, 0, 0},
      {1, CHAR, 0, 1}, {1, U | SHORT, 0, 1}, {1, INT, 0, 1}, {1, LONG, 0, 0},
      {1, NPTR, 0, 0}, {1, NPTR, -1, 1}, {1, NPTR, 1, 0},
      {2, NPTR, 0, 1}, {2, CHAR, 0, 0}, {2, INT, 0, 0}, {2, SHORT, 0, 0},
      {3, INT, 0, 0}, {4, INT, 0, 0}, {6, INT, 0, 0},
      {8, CHAR, 0, 1}, {39, NPTR, 0, 1}, {8, LONG, 0, 0},
      {40, LONG, 0, 1}, {40, FLOAT, 0, 1}, {40, DOUBLE, 0, 1}, {55, FPTR4, 1, 1},
      {40, INT, 0, 0}, {40, LLONG, 0, 0},
      {56, LONG, 0, 1}, {59, HPTR3, 0, 1}, {56, LDOUBLE, 0, 1}, {56, INT, 0, 0},
      {60, LLONG, 0, 1}, {61, U | LLONG, 0, 1}, {60, DOUBLE, 0, 0}, {60, LONG, 0, 0},
      {62, INT, 0, 0}, {-1, INT, 0, 0},
  };
  start_target();
  for (const row &r : rows)
    EXPECT_EQ(register_usable(r.r, r.typf, r.mode), r.expected) << r.r << " " << r.typf << " " << r.mode;
}

TEST_F(Registers, UsableWithOptimizer) {
  start_target({}, OPT_ON);
  // The optimizer opens x to 16-bit integers, but not to CHAR.
  EXPECT_EQ(register_usable(2, INT, 0), 1);
  EXPECT_EQ(register_usable(2, SHORT, 0), 1);
  EXPECT_EQ(register_usable(2, CHAR, 0), 0);
  EXPECT_EQ(register_usable(7, FPTR3, 0), 1);
  EXPECT_EQ(register_usable(7, FPTR3, -5), 1);
  EXPECT_EQ(register_usable(7, FPTR3, 1), 0);  // pointers in a/x only for mode <= 0
  EXPECT_EQ(register_usable(7, FLOAT, 1), 1);
  // nox closes x completely, even to the near pointers it otherwise accepts.
  start_target({{"nox"}}, OPT_ON);
  EXPECT_EQ(register_usable(2, INT, 0), 0);
  EXPECT_EQ(register_usable(2, NPTR, 0), 0);
}

TEST_F(Registers, IeeeMovesDoublesToBtmpPairs) {
  start_target({{"ieee"}}, OPT_ON);
  // An 8-byte double no longer fits a/x, the r pairs or a single btmp register, which leaves only
  // the btmp pairs 60 and 61.
  EXPECT_EQ(register_usable(7, DOUBLE, 0), 0);
  EXPECT_EQ(register_usable(40, LDOUBLE, 0), 0);
  EXPECT_EQ(register_usable(56, DOUBLE, 0), 0);
  EXPECT_EQ(register_usable(60, DOUBLE, 0), 1);
  EXPECT_EQ(register_usable(61, LDOUBLE, 0), 1);
  EXPECT_EQ(register_usable(40, FLOAT, 0), 1);
}

TEST_F(Registers, PairHalves) {
  start_target();
  struct row { int pair, low, high; };
  // For r pairs the low half is 8 + 2 * (pair - 40): pair 55 gives 8 + 30 = 38, and the high half
  // is the next register.
  for (row r : {row{7, 1, 2}, row{40, 8, 9}, row{41, 10, 11}, row{55, 38, 39}, row{60, 56, 57},
                row{61, 58, 59}}) {
    // Starting from -1 makes a half that was not written show up as a mismatch.
    int h[2] = {-1, -1};
    EXPECT_EQ(register_pair_halves(r.pair, h), 1) << r.pair;
    EXPECT_EQ(h[0], r.low) << r.pair;
    EXPECT_EQ(h[1], r.high) << r.pair;
  }
  for (int r : {0, 1, 2, 6, 8, 39, 56, 59, 62}) {
    int h[2] = {-1, -1};
    EXPECT_EQ(register_pair_halves(r, h), 0) << r;
  }
}
