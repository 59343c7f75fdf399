/*
 * Runs target_init through start_target with chosen options and checks the global tables it leaves
 * behind: options, predefined macros, type sizes and limits, and the register arrays. These
 * globals describe the most recent start, so a test reads them only after its own start_target
 * call and starts again for another set of options. Register checks mostly use index arithmetic,
 * with single registers from 8 and their pairs from 40.
 */
#include <string>
#include <vector>
#include "target_fixture.h"
#include "type_words.h"

namespace {

// Keeps the order of target_macro, which lets a test compare the whole list at once. The result
// reflects the latest start_target.
std::vector<std::string> macros() {
  std::vector<std::string> list;
  for (int i = 0; i < target_macro_count(); i++) list.push_back(target_macro(i));
  return list;
}

bool has_macro(const std::string &m) {
  for (const std::string &s : macros())
    if (s == m) return true;
  return false;
}

// The search begins at 1 because index 0 is "noreg", and 0 is also the answer for an unknown name.
int reg(const char *name) {
  for (int r = 1; r <= MAXR; r++)
    if (std::string(regnames[r]) == name) return r;
  return 0;
}

std::string zp(int k) { return "r" + std::to_string(k); }

}  // namespace

using Init = Target;

TEST_F(Init, OptionTableHasEmptySlotsAt17_19_23) {
  start_target();
  for (int slot : {17, 19, 23}) EXPECT_STREQ(target_options[slot].name, "") << slot;
  EXPECT_STREQ(target_options[0].name, "std-syntax");
  EXPECT_STREQ(target_options[16].name, "msfp4");
  EXPECT_STREQ(target_options[18].name, "atascii");
  EXPECT_STREQ(target_options[25].name, "near-threshold");
  EXPECT_STREQ(target_options[28].name, "sc");
  int named = 0, numbers = 0;
  for (const option_desc &d : target_options) {
    named += d.name[0] != 0;
    numbers += (d.kind & OPT_NUMBER) != 0;
  }
  // The 26 names and the three empty slots add up to 29, which matches indexes 0 to 28.
  EXPECT_EQ(named, 26);
  EXPECT_EQ(numbers, 4);  // volatile-regs, reg-args, int-args, near-threshold
}

TEST_F(Init, BannerNamesProductAndVersion) {
  std::string b = target_banner();
  EXPECT_NE(b.find("kelp"), std::string::npos);
  EXPECT_NE(b.find("65816"), std::string::npos);
  EXPECT_NE(b.find("V0.2"), std::string::npos);
  EXPECT_EQ(b.find('\n'), std::string::npos);
}

TEST_F(Init, DefaultMacrosInOrder) {
  start_target();
  std::vector<std::string> expected = {
      "__section(x)=__vattr(\"section(\"#x\")\")", "__65816__=1", "__SIZE_T_INT=1", "__MLARGE=1",
      "__PTR32=1", "__far=__attr(\"fard\")", "__near=__attr(\"near\")", "__huge=__attr(\"huged\")",
      "__far3=__attr(\"far3\")", "__huge3=__attr(\"huge3\")", "__far4=__attr(\"far4\")",
      "__huge4=__attr(\"huge4\")", "__pascal=__attr(\"__pascal__\")", "__KAPFP__"};
  EXPECT_EQ(macros(), expected);
  // The fourteen macros occupy indexes 0 to 13, so 14 is the first index past the end and gives
  // null.
  EXPECT_EQ(target_macro(14), nullptr);
}

// An option swaps a macro for another rather than adding one, so the count stays at 14 in every
// row. With both mtiny and mhuge given, mhuge wins. ieee keeps __KAPFP__.
TEST_F(Init, MacrosFollowOptions) {
  struct row {
    std::vector<given_option> options;
    std::vector<std::string> present;
  };
  const row rows[] = {
      {{{"mtiny"}}, {"__MNEAR=1", "__SIZE_T_INT=1"}},
      {{{"mhuge"}}, {"__MHUGE=1", "__SIZE_T_LONG=1"}},
      {{{"mtiny"}, {"mhuge"}}, {"__MHUGE=1", "__SIZE_T_LONG=1"}},
      {{{"ptr24"}}, {"__PTR24=1"}},
      {{{"msfp4"}}, {"__MSFP4__"}},
      {{{"ieee"}}, {"__KAPFP__"}},
  };
  for (const row &r : rows) {
    start_target(r.options);
    for (const std::string &m : r.present) EXPECT_TRUE(has_macro(m)) << m;
    EXPECT_EQ(target_macro_count(), 14);
  }
  start_target({{"msfp4"}});
  EXPECT_FALSE(has_macro("__KAPFP__"));
}

TEST_F(Init, SizeTypeFollowsModel) {
  start_target();
  EXPECT_EQ(target_size_type, tw::U | tw::INT);
  // The options come in the opposite order to the macro test and the result is the same, so
  // precedence does not depend on the order given.
  start_target({{"mhuge"}, {"mtiny"}});
  EXPECT_EQ(target_size_type, tw::U | tw::LONG);
}

// Alignment is 1 for every type word, even the 3-byte pointers, while arguments are aligned to 2.
// ieee widens DOUBLE and LDOUBLE to 8 bytes and leaves FLOAT at 4.
TEST_F(Init, SizesAndAlignments) {
  start_target();
  const int64_t expected[][2] = {{tw::CHAR, 1},   {tw::SHORT, 2}, {tw::INT, 2},    {tw::LONG, 4},
                                 {tw::LLONG, 8},  {tw::FLOAT, 4}, {tw::DOUBLE, 4}, {tw::LDOUBLE, 4},
                                 {tw::NPTR, 2},   {tw::FPTR3, 3}, {tw::HPTR3, 3},  {tw::FPTR4, 4},
                                 {tw::HPTR4, 4}};
  for (const auto &e : expected) EXPECT_EQ(sizetab[e[0]], e[1]) << e[0];
  for (int t = 0; t <= MAX_TYPE; t++) EXPECT_EQ(align[t], 1) << t;
  EXPECT_EQ(maxalign, 1);
  EXPECT_EQ(align_arguments, 2);
  EXPECT_EQ(char_bit, 8);
  start_target({{"ieee"}});
  EXPECT_EQ(sizetab[tw::FLOAT], 4);
  EXPECT_EQ(sizetab[tw::DOUBLE], 8);
  EXPECT_EQ(sizetab[tw::LDOUBLE], 8);
}

TEST_F(Init, IntegerLimits) {
  start_target();
  EXPECT_EQ(target_min[tw::CHAR], -128);
  EXPECT_EQ(target_max[tw::CHAR], 127);
  EXPECT_EQ(target_umax[tw::CHAR], 255u);
  EXPECT_EQ(target_min[tw::INT], -32768);
  EXPECT_EQ(target_umax[tw::SHORT], 65535u);
  EXPECT_EQ(target_min[tw::LONG], -2147483648LL);
  EXPECT_EQ(target_umax[tw::LONG], 4294967295u);
  EXPECT_EQ(target_min[tw::LLONG], INT64_MIN);
  EXPECT_EQ(target_umax[tw::LLONG], UINT64_MAX);
}

TEST_F(Init, GenericSettings) {
  start_target();
  EXPECT_EQ(clist_copy_stack, 8);
  EXPECT_FALSE(multiple_ccs);
  EXPECT_FALSE(short_push);
  EXPECT_TRUE(dref_cse);
  EXPECT_FALSE(static_cse);
  // The arguments after the options are the optimization mask, speed and size. The second restart
  // turns on both speed and size.
  start_target({}, 0, /*speed=*/true);
  EXPECT_EQ(clist_copy_static, 64);
  start_target({}, 0, /*speed=*/true, /*size=*/true);
  EXPECT_EQ(clist_copy_pointer, 2);
}

// Pair p covers r(2*(p-40)) and the register after it, so 41 is r2/r3. regemit gives only the
// first half of a pair, hence "r2" for 41 and "a" for a/x.
TEST_F(Init, RegisterNames) {
  start_target();
  EXPECT_STREQ(regnames[0], "noreg");
  const std::pair<int, const char *> names[] = {
      {1, "a"}, {2, "x"}, {3, "y"}, {6, "s"}, {7, "a/x"}, {8, "r0"}, {39, "r31"}, {40, "r0/r1"},
      {55, "r30/r31"}, {56, "btmp0"}, {59, "btmp3"}, {60, "btmp0/btmp1"}, {61, "btmp2/btmp3"}};
  for (const auto &[r, name] : names) EXPECT_STREQ(regnames[r], name) << r;
  EXPECT_STREQ(regemit[7], "a");
  EXPECT_STREQ(regemit[41], "r2");
  EXPECT_STREQ(regemit[61], "btmp2");
  EXPECT_EQ(regsize[7], 4);
  EXPECT_EQ(regsize[4], 0);
  EXPECT_EQ(regsize[56], 4);
  EXPECT_EQ(regsize[60], 8);
  EXPECT_EQ(regtype[60], tw::LLONG);
  EXPECT_EQ(regtype[40], tw::FLOAT);
}

// The mark on a is 2 rather than 1, and the pair a/x has it too although x alone is 0. Registers
// r28 to r31 are both reserved and scratch, so the two arrays must be read separately.
TEST_F(Init, DefaultReservationMarksAndScratchSets) {
  start_target();
  EXPECT_EQ(regsa[reg("a")], 2);
  EXPECT_EQ(regsa[reg("a/x")], 2);
  EXPECT_EQ(regsa[reg("x")], 0);
  EXPECT_EQ(regsa[reg("y")], 1);
  for (int r = 4; r <= 6; r++) EXPECT_EQ(regsa[r], 1);
  for (int k = 0; k < 32; k++) {
    EXPECT_EQ(regsa[reg(zp(k).c_str())], k >= 28 ? 1 : 0) << k;
    EXPECT_EQ(regscratch[reg(zp(k).c_str())], k <= 15 || k >= 28 ? 1 : 0) << k;
  }
  for (int p = 40; p <= 55; p++) {
    // p = 47 gives 14, the pair r14/r15, the last one inside the default scratch range r0 to r15.
    // p = 54 gives 28 and is 0 in both arrays, although its halves are marked.
    int low = 2 * (p - 40);
    EXPECT_EQ(regscratch[p], low <= 14 || low == 30 ? 1 : 0) << regnames[p];
    EXPECT_EQ(regsa[p], p == 55 ? 1 : 0) << regnames[p];
  }
  for (int r = 56; r <= 61; r++) EXPECT_EQ(regscratch[r], 1);
  EXPECT_EQ(regscratch[1], 1);
  EXPECT_EQ(regscratch[2], 1);
  EXPECT_EQ(regscratch[3], 0);
  EXPECT_EQ(regscratch[7], 1);
}

TEST_F(Init, GlobAccFreesAccumulator) {
  start_target({{"glob-acc"}});
  EXPECT_EQ(regsa[1], 0);
  EXPECT_EQ(regsa[7], 0);
}

// n counts registers kept across calls from the top down, so the last scratch register is 31 - n:
// 20 gives r11 and 32 gives -1, none. Whatever n is, r26 and r27 stay preserved and r28 to r31
// stay scratch.
TEST_F(Init, VolatileRegs) {
  struct row { int64_t n; int last_scratch; };
  for (row r : {row{0, 31}, row{16, 15}, row{32, -1}, row{20, 11}}) {
    start_target({{"volatile-regs", r.n}});
    for (int k = 0; k < 32; k++)
      EXPECT_EQ(regscratch[8 + k], (k <= r.last_scratch && k != 26 && k != 27) || k >= 28 ? 1 : 0)
          << r.n << " r" << k;
    EXPECT_EQ(regscratch[54], 0) << "r28/r29, n=" << r.n;
    EXPECT_EQ(regscratch[55], 1) << "r30/r31, n=" << r.n;
  }
  start_target({{"volatile-regs", 0}});
  EXPECT_EQ(regscratch[53], 0);  // r26/r27: the frame pointer survives calls
  EXPECT_EQ(regscratch[52], 1);  // r24/r25
  // With n = 20 scratch ends at r11, so r10/r11 lies wholly inside the range and r12/r13 wholly
  // outside.
  start_target({{"volatile-regs", 20}});
  EXPECT_EQ(regscratch[45], 1);  // r10/r11
  EXPECT_EQ(regscratch[46], 0);  // r12/r13
}
