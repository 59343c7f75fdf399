/*
 * Checks which constants share an entry of the 65816 constant pool, what labels the entries get
 * and what assembler text comes out for them. Constants go in through pool_constant_label, which
 * hands back a label; pool_entry_count and the captured text of write_constant_pool or
 * target_finish then show the state. The pool outlives a single call, and writing it empties it,
 * so the expected texts hold whatever was added since the last write. Start the target before
 * anything is pooled, because its options choose the floating format and the number style.
 */
#include "data_fixture.h"
#include "machines/65816/data.h"

using namespace data_test;
using namespace m65816;
using Pool = Data;

namespace {

// A floating constant record as the front end keeps it without ieee: float,
// double and long double all in the double field.
const_record raw_double(double x) {
  // The record starts out zeroed and then gets just its double, even when the test goes on to pool
  // it as FLOAT.
  const_record c{};
  c.vdouble = x;
  return c;
}

// Builds the text target_finish is expected to end with: r0 to r31, then btmp0 to btmp3, 36 lines
// in that order.
std::string zero_page_declarations() {
  std::string s;
  for (int k = 0; k < 32; k++) s += "\tzpage\tr" + std::to_string(k) + "\n";
  for (int k = 0; k < 4; k++) s += "\tzpage\tbtmp" + std::to_string(k) + "\n";
  return s;
}

}  // namespace

TEST_F(Pool, EntriesAreReusedForEqualTypeAndValue) {
  start_target();
  struct reuse_case {
    const char *what;
    int typf_a;
    const_record a;
    int typf_b;
    const_record b;
    bool reused;
  };
  // Neighbouring floats near 0.1 lie about 7.5e-9 apart, so adding 1e-12 is lost when the value is
  // narrowed to float but survives in a double. The zero row shows that a plain == would not do as
  // the comparison, since 0.0 == -0.0 holds and yet two entries are wanted.
  const reuse_case cases[] = {
      {"equal floats", FLOAT, raw_double(1.5), FLOAT, raw_double(1.5), true},
      {"floats compare as floats", FLOAT, raw_double(0.1), FLOAT, raw_double(0.1 + 1e-12), true},
      {"doubles compare as doubles", DOUBLE, raw_double(0.1), DOUBLE, raw_double(0.1 + 1e-12), false},
      {"float and double differ", FLOAT, raw_double(1.5), DOUBLE, raw_double(1.5), false},
      {"long double is kept as double", DOUBLE, raw_double(2.5), LDOUBLE, raw_double(2.5), true},
      {"zero and minus zero differ", DOUBLE, raw_double(0.0), DOUBLE, raw_double(-0.0), false},
      {"different doubles", DOUBLE, raw_double(1.0), DOUBLE, raw_double(2.0), false},
      {"equal longs", LONG, int_value(7, LONG), LONG, int_value(7, LONG), true},
      {"signedness is no part of the type code", LONG | U, int_value(7, LONG | U), LONG, int_value(7, LONG), true},
      {"different longs", LONG, int_value(7, LONG), LONG, int_value(8, LONG), false},
      {"long and long long differ", LONG, int_value(7, LONG), LLONG, int_value(7, LLONG), false},
      {"equal long longs", LLONG, int_value(-5000000000, LLONG), LLONG, int_value(-5000000000, LLONG), true},
  };
  for (const reuse_case &c : cases) {
    // Emptying the pool for each row makes the count of 1 or 2 below belong to that row alone.
    clear_constant_pool();
    int first = pool_constant_label(c.typf_a, &c.a);
    int second = pool_constant_label(c.typf_b, &c.b);
    EXPECT_EQ(first == second, c.reused) << c.what;
    EXPECT_EQ(pool_entry_count(), c.reused ? 1 : 2) << c.what;
  }
}

TEST_F(Pool, LabelsComeFromTheCommonCounterAndTheNewestIsWrittenFirst) {
  start_target();
  const_record one = raw_double(1.0), two = raw_double(2.0);
  EXPECT_EQ(pool_constant_label(FLOAT, &one), 101);
  EXPECT_EQ(pool_constant_label(DOUBLE, &two), 102);
  // A repeated constant gets its old label back and uses up no number, which is why the next new
  // entry is 103.
  EXPECT_EQ(pool_constant_label(FLOAT, &one), 101);
  // As 32 bits -2 is fffffffe, written low word first: fffe is 65534 and ffff is 65535.
  const_record minus_two = int_value(-2, LONG), big = int_value(1, LLONG);
  EXPECT_EQ(pool_constant_label(LONG, &minus_two), 103);
  EXPECT_EQ(pool_constant_label(LLONG, &big), 104);
  // Default format: 1.0 is 80 40 00 00 and 2.0 81 40 00 00; words from the low end.
  EXPECT_EQ(captured(write_constant_pool),
            "\tsection\trodata\n"
            "l104:\n\tword\t1,0,0,0\n"
            "l103:\n\tword\t65534,65535\n"
            "l102:\n\tword\t16513,0\n"
            "l101:\n\tword\t16512,0\n");
  // Writing forgets the entries, so a second write gives no text, not even the section line.
  EXPECT_EQ(pool_entry_count(), 0);
  EXPECT_EQ(captured(write_constant_pool), "");
  // A new entry after writing gets a new label.
  EXPECT_EQ(pool_constant_label(FLOAT, &one), 105);
}

TEST_F(Pool, IeeeEntriesAreHexadecimalWords) {
  start_target({{"ieee"}});
  // With ieee the records come from float_value instead of raw_double. A double 1.0 is
  // 3ff0000000000000, so its one nonzero word is written last.
  const_record f = float_value(1.0, FLOAT), d = float_value(1.0, DOUBLE), l = int_value(-2, LONG);
  pool_constant_label(FLOAT, &f);
  pool_constant_label(DOUBLE, &d);
  pool_constant_label(LONG, &l);
  EXPECT_EQ(captured(write_constant_pool),
            "\tsection\trodata\n"
            "l103:\n\tword\t0xfffe,0xffff\n"
            "l102:\n\tword\t0x0000,0x0000,0x0000,0x3ff0\n"
            "l101:\n\tword\t0x0000,0x3f80\n");
}

TEST_F(Pool, MsFloatEntries) {
  start_target({{"msfp4"}});
  const_record minus_one = raw_double(-1.0);
  pool_constant_label(DOUBLE, &minus_one);
  // The first two bytes, 81 80, read from the low end give 8081 hexadecimal, which is 32897.
  EXPECT_EQ(captured(write_constant_pool), "\tsection\trodata\nl101:\n\tword\t32897,0\n");  // 81 80 00 00
}

TEST_F(Pool, UnitEndWritesThePoolThenTheZeroPage) {
  start_target();
  EXPECT_EQ(captured(target_finish), zero_page_declarations());  // no rodata line without constants
  const_record half = raw_double(0.5);
  pool_constant_label(FLOAT, &half);  // 80 40 00 00 with exponent 0: 7f 40 00 00
  EXPECT_EQ(captured(target_finish), "\tsection\trodata\nl101:\n\tword\t16511,0\n" + zero_page_declarations());
  pool_constant_label(FLOAT, &half);
  target_finish(nullptr);  // a dry run writes nothing and forgets the pool
  EXPECT_EQ(pool_entry_count(), 0);
}

TEST_F(Pool, MissingLabelSourceIsAnInternalError) {
  start_target();
  // This assignment happens in the test's own process, while EXPECT_EXIT runs the pooling call in
  // a child, so the exit with code 1 ends just that child.
  pool_label_source = nullptr;
  const_record one = raw_double(1.0);
  EXPECT_EXIT(pool_constant_label(FLOAT, &one), testing::ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of file machines/65816/machine.c !!");
}
