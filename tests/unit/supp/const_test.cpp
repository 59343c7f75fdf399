// Constant bytes, constant initializers, powers of two and decimal printing.
#include "supp_fixture.h"

#include <climits>

#include "supp/const.h"
#include "supp/output.h"

using Constants = Supp;

// pow2 returns the exponent plus one, which leaves 0 free to mean that the value is no power of
// two: 1024 is 2 to the power 10 and gives 11, while 0 and 6 give 0.
TEST_F(Constants, PowerOfTwo) {
  EXPECT_EQ(pow2(1), 1);  // 2 to the power 0
  EXPECT_EQ(pow2(2), 2);
  EXPECT_EQ(pow2(1024), 11);
  EXPECT_EQ(pow2(0), 0);
  EXPECT_EQ(pow2(6), 0);
  // The limit follows the target's long, not the host's: the bit just above a long is still
  // accepted, the next one up is refused although it is a power of two.
  int width = static_cast<int>(char_bit * sizetab[T_LONG]);
  EXPECT_EQ(pow2(uint64_t(1) << width), width + 1);
  EXPECT_EQ(pow2(uint64_t(1) << (width + 1)), 0);
}

// Bytes count from the least significant one, so offset 1 of 0x04030201 is 0x02. An offset past
// the type, or a floating or pointer type, returns false; a negative offset ends the run instead.
TEST_F(Constants, BytesOfALongConstant) {
  const_record c = make_int_constant(0x04030201, T_LONG);
  uint8_t b = 0;
  ASSERT_TRUE(constant_byte(T_LONG, &c, 1, &b));
  EXPECT_EQ(b, 2);
  ASSERT_TRUE(constant_byte(T_LONG, &c, 3, &b));
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(constant_byte(T_LONG, &c, 4, &b));
  EXPECT_FALSE(constant_byte(T_DOUBLE, &c, 0, &b));
  EXPECT_FALSE(constant_byte(T_NPOINTER, &c, 0, &b));
  // In a two-byte int, -2 is 0xfffe, so the upper byte shows the sign bits.
  const_record m = make_int_constant(-2, T_INT);
  ASSERT_TRUE(constant_byte(T_INT, &m, 1, &b));
  EXPECT_EQ(b, 0xff);
  EXPECT_EXIT(constant_byte(T_LONG, &c, -1, &b), ::testing::ExitedWithCode(1), "internal error");
}

TEST_F(Constants, SeveralBytesOfACharArray) {
  type_desc *a = P.array(3, T_CHAR);
  InitEntry *list =
      P.entry(0, make_int_constant(1, T_CHAR), P.entry(1, make_int_constant(2, T_CHAR), P.entry(2, make_int_constant(3, T_CHAR))));
  bool ok = false;
  // Offset 1 and size 2 cover the elements 2 and 3; the lower address supplies the lower byte,
  // giving 0x0302.
  EXPECT_EQ(initializer_value(a, list, 1, 2, &ok), 0x0302u);
  EXPECT_TRUE(ok);
  initializer_value(a, list, 2, 2, &ok);  // beyond the object
  EXPECT_FALSE(ok);
  // Elements the list leaves out read as 0.
  type_desc *b = P.array(4, T_INT);
  // Entry indexes count elements, not bytes: index 2 of a two-byte int array starts at offset 4.
  // The read at offset 0 finds no entry and still succeeds.
  InitEntry *sparse = P.entry(2, make_int_constant(0x1234, T_INT));
  EXPECT_EQ(initializer_value(b, sparse, 0, 2, &ok), 0u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(initializer_value(b, sparse, 4, 2, &ok), 0x1234u);
}

TEST_F(Constants, StructPaddingAndOmittedMembersReadAsZero) {
  // With this alignment the int takes bytes 0 and 1, the char byte 2, and byte 3 is padding. The
  // list sets only the int, so offset 2 tests an omitted member and offset 3 the padding.
  align[T_INT] = 2;
  type_desc *s = P.aggregate(T_STRUCT, {{"i", P.scalar(T_INT)}, {"c", P.scalar(T_CHAR)}});
  ASSERT_EQ(type_size(s), 4);
  InitEntry *list = P.entry(0, make_int_constant(1, T_INT));
  // The start value 9 differs from the expected 0, so the first read must really store its result.
  uint8_t b = 9;
  for (int offset : {2, 3}) {
    ASSERT_TRUE(initializer_byte(s, list, offset, &b));
    EXPECT_EQ(b, 0);
  }
  ASSERT_TRUE(initializer_byte(s, list, 0, &b));
  EXPECT_EQ(b, 1);
}

TEST_F(Constants, BitFieldUnitsAreAssembledFromTheirMembers) {
  type_desc *s = P.aggregate(T_STRUCT, {{"a", P.scalar(T_INT | Q_UNSIGNED), 0, 4},
                                        {"b", P.scalar(T_INT | Q_UNSIGNED), 4, 8},
                                        {"c", P.scalar(T_CHAR)}});
  // The two fields share one unit: 0xf in bits 0 to 3 and 0xab from bit 4 make 0x0abf, stored as
  // bf 0a. The char follows at offset 2, so three bytes read as 0x070abf.
  InitEntry *list = P.entry(0, make_int_constant(0x1f, T_INT | Q_UNSIGNED),   // masked to 0xf
                            P.entry(1, make_int_constant(0xab, T_INT | Q_UNSIGNED), P.entry(2, make_int_constant(7, T_CHAR))));
  bool ok = false;
  EXPECT_EQ(initializer_value(s, list, 0, 3, &ok), 0x070abfu);
  EXPECT_TRUE(ok);
}

TEST_F(Constants, NestedAggregatesAndUnions) {
  type_desc *inner = P.aggregate(T_STRUCT, {{"x", P.scalar(T_CHAR)}, {"y", P.scalar(T_CHAR)}});
  type_desc *arr = P.keep(P.node(T_ARRAY, clone_typ(inner)));
  arr->size = 2;
  // An aggregate element carries no constant of its own; its members hang in the list at other.
  // Element 1 starts at byte 2 and its member y is one further, so the 5 lands in byte 3, the top
  // byte of the four read.
  InitEntry *second = P.entry(1, const_record{});
  second->other = P.entry(1, make_int_constant(5, T_CHAR));
  bool ok = false;
  EXPECT_EQ(initializer_value(arr, second, 0, 4, &ok), 0x05000000u);
  EXPECT_TRUE(ok);
  type_desc *u = P.aggregate(T_UNION, {{"c", P.scalar(T_CHAR)}, {"i", P.scalar(T_INT)}});
  // For a union the index selects the member, and each member starts at offset 0.
  InitEntry *ui = P.entry(1, make_int_constant(0x0102, T_INT));
  EXPECT_EQ(initializer_value(u, ui, 0, 2, &ok), 0x0102u);
  EXPECT_TRUE(ok);
}

TEST_F(Constants, NonConstantEntriesCannotBeFolded) {
  type_desc *a = P.array(2, T_NPOINTER);
  InitEntry *address = P.entry(0, const_record{});
  address->tree = reinterpret_cast<ExprNode *>(address);  // stands for an address expression
  // ok starts as true so that the check proves the failing call cleared it; the value returned on
  // failure is 0.
  bool ok = true;
  EXPECT_EQ(initializer_value(a, address, 0, 2, &ok), 0u);
  EXPECT_FALSE(ok);
  type_desc *s = P.aggregate(T_STRUCT, {{"i", P.scalar(T_INT)}});
  // INIT_RUNTIME stands in place of an element index and makes the byte unknown at compile time,
  // even though the list has no expression tree.
  InitEntry *runtime = P.entry(INIT_RUNTIME, const_record{});
  uint8_t b;
  EXPECT_FALSE(initializer_byte(s, runtime, 0, &b));
}

TEST_F(Constants, DecimalPrintingOfExtremeValues) {
  struct decimal_case {
    int64_t v;
    const char *text;
  };
  // INT64_MIN is the critical case: its magnitude does not fit in int64_t, so printing cannot
  // simply negate the value.
  const decimal_case signed_cases[] = {{0, "0"}, {-1, "-1"}, {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"}};
  for (const decimal_case &c : signed_cases) EXPECT_EQ(capture([&](FILE *f) { print_signed_decimal(f, c.v); }), c.text);
  EXPECT_EQ(capture([](FILE *f) { print_unsigned_decimal(f, UINT64_MAX); }), "18446744073709551615");
  EXPECT_EQ(capture([](FILE *f) { print_fp_constant(f); }), "fp-constant");
  // The emit functions need the ring set up first, and the flush must come before the capture ends
  // so that the file holds the whole text.
  init_output_ring();
  EXPECT_EQ(capture([](FILE *f) {
              emit_signed_decimal(f, INT64_MIN);
              emit_char(f, ' ');
              emit_unsigned_decimal(f, 42);
              emit_char(f, ' ');
              emit_fp_constant(f);
              emit_char(f, '\n');
              emit_flush(f);
            }),
            "-9223372036854775808 42 fp-constant\n");
}
