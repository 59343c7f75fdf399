// Numeric constants (bases, suffixes, types against the 16-bit int target,
// floating forms), character constants and string literals.
#include <cmath>
#include <cstring>
#include <vector>

#include "parse_fixture.h"

namespace {

// Or'ed into a type code to name the expected flags. The test compares the whole flags word, so a
// stray qualifier fails a row just as a wrong type does.
constexpr int U = Q_UNSIGNED;

struct IntegerCase {
  const char *source;
  int typf;
  uint64_t value;
  const char *message;  // "" for none
  // Rows that leave this out run in C99 mode. 4294967295 appears in both modes: long long in C99,
  // unsigned long in C89, which has no long long to offer.
  bool c89 = false;
};

// GoogleTest finds this by name and argument type and would otherwise print the raw bytes of the
// struct. The suffix tells apart rows with the same source, such as the two for 1ll.
void PrintTo(const IntegerCase &c, std::ostream *os) { *os << c.source << (c.c89 ? " (c89)" : ""); }

class IntegerConstant : public Parse, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerConstant, GetsTypeValueAndMessage) {
  const IntegerCase &c = GetParam();
  // Has to be set before parse, which reads the constant; the fixture restores C99 mode after the
  // test.
  c99_mode = !c.c89;
  parse(c.source);
  ASSERT_EQ(tree->kind, IC_CONSTANT);
  EXPECT_EQ(tree->ntyp->flags, c.typf);
  // value_of returns a signed number, so the comparison is made on 64 unsigned bits: the long long
  // row for 18446744073709551615 reads back as -1 and matches ~uint64_t{0} after the cast.
  EXPECT_EQ(static_cast<uint64_t>(value_of(tree)), c.value);
  // An empty message demands complete silence, while a given one just has to appear somewhere in
  // the output.
  if (*c.message)
    EXPECT_TRUE(said(c.message)) << messages;
  else
    EXPECT_EQ(messages, "");
}

// Without a suffix, hexadecimal and octal constants may become unsigned where decimal ones in C99
// mode move on to a wider signed type: 0xFFFF is unsigned int, 32768 is long. An out-of-range
// value becomes all one bits instead of wrapping, so 0x100000000 in C89 mode gives 0xffffffff, not
// 0. Before an illegal tail the digits already read count: 12abc is 12.
INSTANTIATE_TEST_SUITE_P(
    Parse, IntegerConstant,
    ::testing::Values(
        IntegerCase{"32767", T_INT, 32767, ""}, IntegerCase{"32768", T_LONG, 32768, ""},
        IntegerCase{"65536", T_LONG, 65536, ""}, IntegerCase{"0xFFFF", T_INT | U, 0xffff, ""},
        IntegerCase{"0x10000", T_LONG, 0x10000, ""}, IntegerCase{"0177777", T_INT | U, 0xffff, ""},
        IntegerCase{"0xFFFFFFFF", T_LONG | U, 0xffffffff, "constant is unsigned due to size"},
        IntegerCase{"4294967295", T_LLONG, 4294967295u, ""},
        IntegerCase{"4294967295", T_LONG | U, 4294967295u, "", true},
        IntegerCase{"0x100000000", T_LLONG, 0x100000000u, ""},
        IntegerCase{"0xFFFFFFFFFFFFFFFF", T_LLONG | U, ~uint64_t{0}, ""},
        IntegerCase{"18446744073709551615", T_LLONG, ~uint64_t{0}, ""},
        IntegerCase{"18446744073709551616", T_LLONG, ~uint64_t{0}, "constant out of range"},
        IntegerCase{"0x100000000", T_LONG | U, 0xffffffff, "constant out of range", true},
        IntegerCase{"1u", T_INT | U, 1, ""}, IntegerCase{"70000U", T_LONG | U, 70000, ""},
        IntegerCase{"1l", T_LONG, 1, ""}, IntegerCase{"3000000000L", T_LLONG, 3000000000u, ""},
        IntegerCase{"0xF0000000l", T_LONG | U, 0xf0000000u, ""},
        IntegerCase{"1ll", T_LLONG, 1, ""}, IntegerCase{"1uLL", T_LLONG | U, 1, ""},
        IntegerCase{"1LLu", T_LLONG | U, 1, ""}, IntegerCase{"1lu", T_LONG | U, 1, ""},
        IntegerCase{"1ll", T_LONG, 1, "illegal number", true},
        IntegerCase{"0b101", T_INT, 5, ""}, IntegerCase{"017", T_INT, 15, ""},
        IntegerCase{"0", T_INT, 0, ""}, IntegerCase{"09", T_INT, 0, "illegal number"},
        IntegerCase{"12abc", T_INT, 12, "illegal number"}, IntegerCase{"1uu", T_INT | U, 1, "illegal number"},
        IntegerCase{"0x", T_INT, 0, "illegal number"}, IntegerCase{"0xg", T_INT, 0, "illegal number"},
        // Only `.`, `e` or a hexadecimal `p` make a floating constant.
        IntegerCase{"1p3", T_INT, 1, "illegal number"}, IntegerCase{"0p1", T_INT, 0, "illegal number"}));

TEST_F(Parse, BinaryConstantsCanBeSwitchedOff) {
  no_binary_constants = true;
  parse("0b101");
  EXPECT_TRUE(said("illegal number"));
  // Cleared so that the second half shows ansi_mode refusing binary constants by itself. parse
  // replaces the messages, so the first report cannot satisfy the second check.
  no_binary_constants = false;
  ansi_mode = true;
  parse("0B1");
  EXPECT_TRUE(said("illegal number"));
}

struct FloatCase {
  const char *source;
  int typf;
  double value;
  const char *message;
};

void PrintTo(const FloatCase &c, std::ostream *os) { *os << c.source; }

class FloatingConstant : public Parse, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatingConstant, GetsTypeValueAndMessage) {
  const FloatCase &c = GetParam();
  parse(c.source);
  ASSERT_EQ(tree->kind, IC_CONSTANT);
  EXPECT_EQ(tree->ntyp->flags, c.typf);
  EXPECT_DOUBLE_EQ(float_of(tree), c.value);
  if (*c.message)
    EXPECT_TRUE(said(c.message)) << messages;
  else
    EXPECT_EQ(messages, "");
}

// A p exponent is a power of two: 0x1.8p1 is 1.5 * 2 = 3 and 0xAp-1f is 10 / 2 = 5. A leading zero
// does not make a floating constant octal, so 012.5 is 12.5. After a decimal mantissa the p is
// reported but still applied: 1.0p3 gives 8.
INSTANTIATE_TEST_SUITE_P(
    Parse, FloatingConstant,
    ::testing::Values(FloatCase{"1.5", T_DOUBLE, 1.5, ""}, FloatCase{".25", T_DOUBLE, 0.25, ""},
                      FloatCase{"2.", T_DOUBLE, 2.0, ""}, FloatCase{"1.5f", T_FLOAT, 1.5, ""},
                      FloatCase{"1.5L", T_LDOUBLE, 1.5, ""}, FloatCase{"1e3", T_DOUBLE, 1000.0, ""},
                      FloatCase{"25E-2", T_DOUBLE, 0.25, ""}, FloatCase{"012.5", T_DOUBLE, 12.5, ""},
                      FloatCase{"0x1p4", T_DOUBLE, 16.0, ""}, FloatCase{"0x1.8p1", T_DOUBLE, 3.0, ""},
                      FloatCase{"0xAp-1f", T_FLOAT, 5.0, ""},
                      FloatCase{"1e", T_DOUBLE, 1.0, "something wrong with numeric constant"},
                      FloatCase{"1.0p3", T_DOUBLE, 8.0, "something wrong with numeric constant"},
                      FloatCase{"1.5x", T_DOUBLE, 1.5, "illegal number"},
                      FloatCase{"1e-400", T_DOUBLE, 0.0, ""}));

// Constants are converted exactly and rounded once into the format (here the
// default one: 23 bits, ties to even), whatever the number of digits.
TEST_F(Parse, FloatingConstantsAreRoundedCorrectly) {
  // With 23 mantissa bits, one before the point and 22 after it, the next value above 1.0 is 1 +
  // 2^-22.
  const double ulp_of_one = std::ldexp(1.0, -22);
  // In units of 2^-22 above 1, 0x1.000001p0 is a quarter and rounds down, 0x1.000002p0 is a half
  // and ties to even at 0, and 0x1.000006p0 is one and a half and ties to 2. Nothing rounds up to
  // the smallest magnitude: 2.9e-39 lies just under 2^-128, about 2.94e-39, and still gives zero.
  struct {
    const char *source;
    double value;
  } cases[] = {
      {"3.375", 3.375},
      {"3.141592", std::ldexp(6588396.0, -21)},
      {"0.1", std::ldexp(6710886.0, -26)},
      // 1 + half a unit: a tie, to the even mantissa; one digit more tips it.
      {"1.00000011920928955078125", 1.0},
      {"1.000000119209289550781250000000000000000000000000001", 1.0 + ulp_of_one},
      {"1.00000035762786865234375", 1.0 + 2 * ulp_of_one},
      {"0x1.000001p0", 1.0},
      {"0x1.000002p0", 1.0},
      {"0x1.000006p0", 1.0 + 2 * ulp_of_one},
      {"0x.8p-127", std::ldexp(1.0, -128)},  // the smallest magnitude; below it zero
      {"0x1p-129", 0.0},
      {"2.9e-39", 0.0},
      {"1e-39", 0.0},
      {"1.5e-400", 0.0},
      {"0.000000000000000000000000000000000000000000001e45", 1.0},
      {"100000000000000000000000000000000000000000000e-44", 1.0},
  };
  for (const auto &c : cases) {
    parse(c.source);
    ASSERT_EQ(tree->kind, IC_CONSTANT) << c.source;
    EXPECT_EQ(float_of(tree), c.value) << c.source;
    EXPECT_EQ(messages, "") << c.source;
    messages.clear();
  }
  // Beyond the largest value: that value, reported as truncated.
  parse("3.5e38");
  // The largest value has 23 one bits below 2^128, about 3.4e38; 3.5e38 is clamped to it instead
  // of becoming infinity.
  EXPECT_EQ(float_of(tree), std::ldexp(1.0 - std::ldexp(1.0, -23), 128));
  EXPECT_TRUE(said("constant implicitly truncated"));
}

TEST_F(Parse, HexadecimalFloatsNeedC99) {
  c99_mode = false;
  parse("0x1p4");
  // The digits before the p still form an int constant, whereas the same source in C99 mode is the
  // double 16.0.
  EXPECT_EQ(tree->ntyp->flags, T_INT);
  EXPECT_TRUE(said("illegal number"));
}

struct CharCase {
  const char *source;
  int64_t value;
  const char *message;
};

void PrintTo(const CharCase &c, std::ostream *os) { *os << c.source; }

class CharacterConstant : public Parse, public ::testing::WithParamInterface<CharCase> {};

TEST_P(CharacterConstant, IsAConstIntWithItsValue) {
  const CharCase &c = GetParam();
  parse(c.source);
  ASSERT_EQ(tree->kind, IC_CONSTANT);
  EXPECT_EQ(tree->ntyp->flags, Q_CONST | T_INT);
  EXPECT_EQ(value_of(tree), c.value);
  if (*c.message)
    EXPECT_TRUE(said(c.message)) << messages;
  else
    EXPECT_EQ(messages, "");
}

// The first character of a multi-character constant lands in the low byte: 'ab' is 0x62 << 8 |
// 0x61 = 0x6261. Plain char is signed here, so '\377' is -1. An oversized hexadecimal escape keeps
// its low byte, 0x141 becoming 0x41.
INSTANTIATE_TEST_SUITE_P(
    Parse, CharacterConstant,
    ::testing::Values(CharCase{"'a'", 'a', ""},
                      CharCase{"'ab'", ('b' << 8) | 'a', "character constant contains multiple chars"},
                      CharCase{"'\\n'", 10, ""}, CharCase{"'\\t'", 9, ""}, CharCase{"'\\a'", 7, ""},
                      CharCase{"'\\v'", 11, ""}, CharCase{"'\\''", '\'', ""}, CharCase{"'\\\"'", '"', ""},
                      CharCase{"'\\?'", '?', ""}, CharCase{"'\\\\'", '\\', ""},
                      CharCase{"'\\101'", 'A', ""}, CharCase{"'\\0'", 0, ""}, CharCase{"'\\x41'", 'A', ""},
                      CharCase{"'\\377'", -1, ""},
                      CharCase{"'\\x141'", 0x41, "hexadecimal escape sequence overflow"},
                      CharCase{"'\\q'", 'q', "illegal escape-sequence in string"}));

// A wide character constant is a wchar_t (unsigned short) holding the whole
// character.
TEST_F(Parse, WideCharacterConstantsAreWchar) {
  struct {
    const char *source;
    int64_t value;
  } cases[] = {{"L'a'", 'a'}, {"L'\\400'", 256}, {"L'\\x1234'", 0x1234}, {"L'\\u20ac'", 0x20ac},
               {"L'\\377'", 255}};
  for (const auto &c : cases) {
    parse(c.source);
    ASSERT_EQ(tree->kind, IC_CONSTANT) << c.source;
    EXPECT_EQ(tree->ntyp->flags, Q_CONST | T_SHORT | Q_UNSIGNED) << c.source;
    // The unsigned flag makes value_of read the unsigned mirror, so '\377' is 255 here and not -1
    // as in the narrow table.
    EXPECT_EQ(value_of(tree), c.value) << c.source;
    EXPECT_EQ(messages, "") << c.source;
  }
  parse("L'\\x12345'");
  EXPECT_TRUE(said("hexadecimal escape sequence overflow")) << messages;
}

TEST_F(Parse, CharactersAreUnsignedWithTheOption) {
  unsigned_char = true;
  parse("'\\377'");
  EXPECT_EQ(value_of(tree), 255);
}

// With cbmascii every character, escaped ones too, is converted to PETSCII.
TEST_F(Parse, CharactersGoThroughTheTargetCharacterSet) {
  // target_options is global and the fixture runs target_init just once per suite, so this test
  // must put back whatever it changes.
  option_desc saved[TARGET_OPTION_SLOTS];
  std::memcpy(saved, target_options, sizeof saved);
  for (option_desc &d : target_options)
    if (d.name[0] && std::strcmp(d.name, "cbmascii") == 0) d.kind |= OPT_GIVEN;
  // Run again after each change of the table, so that the target's set-up follows the options now
  // marked as given.
  target_init();
  parse("'a'");
  EXPECT_EQ(value_of(tree), 65);
  // The expected literal is split after \xc1 because a hexadecimal escape takes as many digits as
  // follow, and the A would become part of it.
  EXPECT_EQ(parse("\"A\\x61\""), "\"\xc1" "A\"");
  // The checks above are EXPECTs, which do not leave the function on failure, so the restore is
  // still reached.
  std::memcpy(target_options, saved, sizeof saved);
  target_init();
}

TEST_F(Parse, AdjacentStringsAreOneArrayOfChar) {
  // show leaves out the last list entry, the final zero, so the printed text holds just the six
  // characters.
  EXPECT_EQ(parse("\"ab\" \"cd\" \"e\\n\""), "\"abcde\n\"");
  EXPECT_EQ(tree->kind, IC_STRING);
  EXPECT_EQ(tree->ntyp->flags, T_ARRAY | Q_STRINGCONST);
  EXPECT_EQ(tree->ntyp->size, 7);
  EXPECT_EQ(tree->ntyp->next->flags, T_CHAR);
  // Starts at -1 so that an empty list cannot pass for one with entries.
  int64_t last = -1;
  for (const InitEntry *e = tree->cl; e; e = e->next) last = e->idx;
  EXPECT_EQ(last, 6);  // the final zero is in the list
  EXPECT_EQ(messages, "");
}

// One wide literal among them makes the whole string an array of wchar_t.
TEST_F(Parse, AWideLiteralMakesAWideString) {
  parse("\"a\" L\"\\x1234\" \"\\377\"");
  ASSERT_EQ(tree->kind, IC_STRING);
  // Counted in elements, not bytes: three characters and the final zero.
  EXPECT_EQ(tree->ntyp->size, 4);
  EXPECT_EQ(tree->ntyp->next->flags, T_SHORT | Q_UNSIGNED);
  std::vector<int64_t> values;
  for (const InitEntry *e = tree->cl; e; e = e->next) {
    // load_constant leaves its result in the shared mirrors, so it must be read before the next
    // call. show would not do here, as it cuts characters down to char.
    load_constant(&e->val, tree->ntyp->next->flags);
    values.push_back(static_cast<int64_t>(mirrors.vumax));
  }
  // The \377 from the narrow literal is widened without its sign: 255, not 0xffff.
  EXPECT_EQ(values, (std::vector<int64_t>{'a', 0x1234, 255, 0}));
  EXPECT_EQ(messages, "");
}

// A narrow string holds a universal character in UTF-8; a narrow character
// constant its low byte, with a warning.
TEST_F(Parse, UniversalCharactersInNarrowLiterals) {
  // U+00E9 takes two bytes, U+0024 one and U+1F600 four.
  EXPECT_EQ(parse("\"\\u00e9\\u0024\\U0001F600\""), "\"\xc3\xa9$\xf0\x9f\x98\x80\"");
  EXPECT_EQ(messages, "");
  parse("'\\u20ac'");
  // The low byte of 0x20ac is 0xac, which as a signed char is -84.
  EXPECT_EQ(value_of(tree), static_cast<signed char>(0xac));
  EXPECT_TRUE(said("constant implicitly truncated")) << messages;
  parse("'\\u0040'");
  EXPECT_EQ(value_of(tree), '@');
}

TEST_F(Parse, EscapesInStrings) {
  EXPECT_EQ(parse("\"\\x41\\102\\q\""), "\"ABq\"");
  EXPECT_TRUE(said("illegal escape-sequence in string"));
}

}  // namespace
