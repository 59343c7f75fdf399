/*
 * Checks how constants move between a const_record and the shared mirrors, and how they are
 * printed. load_constant reads the record field that belongs to a type and sets the mirrors from
 * it; store_constant writes the mirrors back into that one field. The target is started before
 * either is used, because its options decide which field a FLOAT occupies and how floating values
 * are rounded.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include "supp/const.h"
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using Constants = Target;

namespace {

// The rewind is required between writing and reading the same stream. At most 63 characters are
// returned.
std::string printed(const const_record &c, int typf) {
  FILE *f = std::tmpfile();
  print_constant(f, &c, typf);
  std::rewind(f);
  char buf[64] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  return std::string(buf, n);
}

const_record with_bytes(std::initializer_list<uint8_t> bytes) {
  const_record c{};
  int i = 0;
  for (uint8_t b : bytes) c.bytes[i++] = b;
  return c;
}

}  // namespace

TEST_F(Constants, LoadReadsTheFieldOfTheType) {
  start_target();
  // With all bits set, each result shows the width and signedness of the field read: U | CHAR
  // gives 255 from one byte, CHAR sign-extends to -1, and FPTR3 reads four bytes, not three.
  const_record c = with_bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
  struct row { int typf; int64_t s; uint64_t u; };
  const row rows[] = {
      {CHAR, -1, UINT64_MAX},         {U | CHAR, 255, 255},
      {SHORT, -1, UINT64_MAX},        {U | INT, 65535, 65535},
      {LONG, -1, UINT64_MAX},         {U | LONG, 4294967295, 4294967295u},
      {LLONG, -1, UINT64_MAX},        {NPTR, 65535, 65535},
      {FPTR3, 4294967295, 4294967295u}, {HPTR4, 4294967295, 4294967295u},
  };
  for (const row &r : rows) {
    load_constant(&c, r.typf);
    EXPECT_EQ(mirrors.vmax, r.s) << r.typf;
    EXPECT_EQ(mirrors.vumax, r.u) << r.typf;
  }
}

TEST_F(Constants, FloatFieldDependsOnIeee) {
  const_record c{};
  start_target();
  c.vdouble = 2.5;
  load_constant(&c, FLOAT);
  EXPECT_EQ(mirrors.vdouble, 2.5);
  // Loading a floating value sets the integer mirror too, with the fraction cut off.
  EXPECT_EQ(mirrors.vmax, 2);
  start_target({{"ieee"}});
  // Clearing the record removes the 2.5, so the next load can only see what is written to vfloat.
  c = const_record{};
  c.vfloat = 1.25f;
  load_constant(&c, FLOAT);
  EXPECT_EQ(mirrors.vdouble, 1.25);
  c.vdouble = -3.5;
  load_constant(&c, LDOUBLE);
  EXPECT_EQ(mirrors.vldouble, -3.5);
}

TEST_F(Constants, StoreWritesTheMirrorOfTheType) {
  start_target();
  const_record c{};
  set_mirrors_signed(-2);
  store_constant(&c, INT);
  EXPECT_EQ(c.vint, -2);
  EXPECT_EQ(c.bytes[2], 0);  // only the int field is written
  // The value needs 33 bits: the four-byte fields keep 0x23456789, the near pointer just 0x6789.
  set_mirrors_unsigned(0x123456789);
  store_constant(&c, U | LONG);
  EXPECT_EQ(c.vulong, 0x23456789u);
  store_constant(&c, FPTR3);
  EXPECT_EQ(c.vfpointer, 0x23456789u);
  store_constant(&c, NPTR);
  EXPECT_EQ(c.vnpointer, 0x6789u);
  set_mirrors_double(0.75);
  store_constant(&c, FLOAT);
  EXPECT_EQ(c.vdouble, 0.75);
  start_target({{"ieee"}});
  set_mirrors_double(0.75);
  store_constant(&c, FLOAT);
  EXPECT_EQ(c.vfloat, 0.75f);
  EXPECT_EQ(c.bytes[4], 0);
  // The record is not cleared between rounds, so a load wider than the store before it would pick
  // up old bytes. 100 fits every type listed, even a signed CHAR.
  for (int t : {CHAR, U | SHORT, LONG, LLONG, U | LLONG, DOUBLE, HPTR4}) {
    set_mirrors_signed(100);
    store_constant(&c, t);
    load_constant(&c, t);
    EXPECT_EQ(mirrors.vmax, 100) << t;
  }
}

TEST_F(Constants, PrintWithTypeLetters) {
  start_target();
  struct row { int typf; int64_t v; const char *text; };
  const row rows[] = {
      {CHAR, -5, "C-5"},       {U | CHAR, 200, "UC200"},  {SHORT, 7, "S7"},
      {U | SHORT, 7, "US7"},   {INT, -32768, "I-32768"},  {U | INT, 65535, "UI65535"},
      {LONG, -1, "L-1"},       {U | LONG, 70000, "UL70000"}, {LLONG, INT64_MIN, "LL-9223372036854775808"},
      {U | LLONG, 1, "ULL1"},  {NPTR, 4660, "UI4660"},    {FPTR3, 65536, "UL65536"},
      {HPTR3, 3, "UL3"},       {FPTR4, 3, "UL3"},
  };
  for (const row &r : rows) {
    const_record c{};
    // The signed setter serves the unsigned rows as well, since the store keeps only the bits of
    // the field.
    set_mirrors_signed(r.v);
    store_constant(&c, r.typf);
    EXPECT_EQ(printed(c, r.typf), r.text);
  }
  const_record f{};
  f.vdouble = 1.5;
  // Floating constants print a fixed text after the type letters, not their value.
  EXPECT_EQ(printed(f, FLOAT), "Ffp-constant");
  EXPECT_EQ(printed(f, DOUBLE), "Dfp-constant");
  EXPECT_EQ(printed(f, LDOUBLE), "LDfp-constant");
}

// A floating record holds the value rounded into the target format of its type:
// integers are rounded from their exact value, doubles once.
TEST_F(Constants, FloatingStoresRoundIntoTheFormat) {
  const_record c{};
  start_target();  // 23 bits, saturating
  set_mirrors_double(0.1);
  store_constant(&c, DOUBLE);
  // 0.1 * 2^26 is 6710886.4, and 6710886 is the nearest integer that fits 23 bits.
  EXPECT_EQ(c.vdouble, std::ldexp(6710886.0, -26));
  set_mirrors_signed(8388609);  // 2^23 + 1: a tie, to even
  store_constant(&c, FLOAT);
  EXPECT_EQ(c.vdouble, 8388608.0);
  set_mirrors_double(1e300);
  store_constant(&c, LDOUBLE);
  // This is the largest 23-bit value: too large a number stops there and does not become infinity.
  EXPECT_EQ(c.vdouble, std::ldexp(1.0 - std::ldexp(1.0, -23), 128));
  start_target({{"msfp4"}});  // 24 bits
  set_mirrors_signed(16777219);  // 2^24 + 3: a tie, up to even
  store_constant(&c, DOUBLE);
  // With 24 bits the neighbours are 16777218 and 16777220, that is 8388609 and 8388610 times two;
  // the even one wins.
  EXPECT_EQ(c.vdouble, 16777220.0);
  start_target({{"ieee"}});
  // 2^62 + 2^38 + 1 is just above a float tie and a double tie of its own: the
  // exact integer decides, not the double it would first round to.
  set_mirrors_unsigned((uint64_t{1} << 62) + (uint64_t{1} << 38) + 1);
  store_constant(&c, FLOAT);
  // Floats near 2^62 are 2^39 apart, so the final 1 lifts the value over the halfway point.
  // Rounding to double first would drop that 1 and the tie would fall to 2^62.
  EXPECT_EQ(c.vfloat, std::ldexp(1.0f, 62) + std::ldexp(1.0f, 39));
  set_mirrors_unsigned((uint64_t{1} << 62) + (uint64_t{1} << 9) + 1);
  store_constant(&c, DOUBLE);
  EXPECT_EQ(c.vdouble, std::ldexp(1.0, 62) + std::ldexp(1.0, 10));
  set_mirrors_double(1e300);
  store_constant(&c, FLOAT);
  // Unlike the saturating format above, the ieee float overflows to infinity.
  EXPECT_TRUE(std::isinf(c.vfloat));
}
