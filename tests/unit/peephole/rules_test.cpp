// The pair rules on the two newest lines: each one firing, and the guard that
// must stop it (different operands, different register widths).
#include "peephole_fixture.h"

// Runs a table of short line sequences through the peephole pass and compares the file text with
// the expected lines. Each row is a separate test: the fixture resets the pass, run() emits the
// input through the output ring and flushes it, and asm_text() expands the expected lines the same
// way. Rows whose names end in "Stays" or "Stops" expect their input back unchanged; they pin down
// the conditions under which a rule must hold back. An empty expected list means that nothing at
// all may reach the file.
class PairRules : public Peephole, public ::testing::WithParamInterface<rewrite_case> {};

// A leading "a8" or "x8" in a row sets the width the pass tracks, and comes out again in front of
// the result. Rows without one rely on the reset in SetUp, after which both widths count as equal:
// "txa", "tax" then loses its second line. Widths matter because a transfer follows its
// destination. With A at 8 bits, Y at 0x3333 and the accumulator at 0x1111, "tya" gives 0x1133 and
// "tay" then changes Y to 0x1133, so the second line is not redundant and must stay.
TEST_P(PairRules, RewriteTheNewestTwoLines) {
  // The whole file is compared, so a line too many fails as surely as a wrong one. The same care
  // with widths applies to loads turned into transfers: with A at 8 bits and X at 16, "lda r0"
  // reads one byte but "ldx r0" reads two, and "tax" would bring in the accumulator's old high
  // byte instead of the second byte of memory.
  EXPECT_EQ(run(GetParam().input), asm_text(GetParam().expected));
}

// Operands are zero-page names, so that value tracking of immediates stays out.
const rewrite_case pair_rule_cases[] = {
    // Stores of what was just loaded, repeated stores, reloads of a store.
    {"LoadThenStoreBack", {"lda r0", "sta r0"}, {"lda r0"}},
    {"LoadXThenStoreBack", {"ldx r0", "stx r0"}, {"ldx r0"}},
    {"LoadYThenStoreBack", {"ldy r0", "sty r0"}, {"ldy r0"}},
    {"StoreToOtherPlaceStays", {"lda r0", "sta r1"}, {"lda r0", "sta r1"}},
    {"StoreLowHighStays", {"lda r0", "sta r0+2"}, {"lda r0", "sta r0+2"}},
    {"RepeatedStore", {"sta r0", "sta r0"}, {"sta r0"}},
    {"RepeatedStoreX", {"stx r0", "stx r0"}, {"stx r0"}},
    {"RepeatedStoreY", {"sty r0", "sty r0"}, {"sty r0"}},
    {"RepeatedStoreZero", {"stz r0", "stz r0"}, {"stz r0"}},
    {"StoresOfDifferentRegistersStay", {"sta r0", "stx r0"}, {"sta r0", "stx r0"}},
    {"ReloadAfterStore", {"sta r0", "lda r0"}, {"sta r0"}},
    {"ReloadXAfterStore", {"stx r0", "ldx r0"}, {"stx r0"}},
    {"ReloadYAfterStore", {"sty r0", "ldy r0"}, {"sty r0"}},
    {"LoadOfOtherPlaceStays", {"sta r0", "lda r1"}, {"sta r0", "lda r1"}},
    // Transfers back.
    {"TxaTax", {"txa", "tax"}, {"txa"}},
    {"TaxTxa", {"tax", "txa"}, {"tax"}},
    {"TayTya", {"tay", "tya"}, {"tay"}},
    {"TyaTay", {"tya", "tay"}, {"tya"}},
    {"TxaTaxWithIndex8Stays", {"x8", "txa", "tax"}, {"x8", "txa", "tax"}},
    {"TyaTayWithAccumulator8Stays", {"a8", "tya", "tay"}, {"a8", "tya", "tay"}},
    {"TxaTaxWithBothAt8Bits", {"a8", "x8", "txa", "tax"}, {"a8", "x8", "txa"}},
    {"TscTcs", {"tsc", "tcs"}, {"tsc"}},
    {"TcsTsc", {"tcs", "tsc"}, {"tcs"}},
    {"TscTcsWidthsDoNotMatter", {"x8", "tsc", "tcs"}, {"x8", "tsc"}},
    // A value overwritten at once: the first line goes.
    {"LoadOverwrittenByLoad", {"lda r0", "lda r1"}, {"lda r1"}},
    {"LoadXOverwrittenByLoad", {"ldx r0", "ldx r1"}, {"ldx r1"}},
    {"LoadYOverwrittenByLoad", {"ldy r0", "ldy r1"}, {"ldy r1"}},
    {"LoadOverwrittenByPull", {"lda r0", "pla"}, {"pla"}},
    {"TyaOverwrittenByPull", {"tya", "pla"}, {"pla"}},
    {"TxaOverwrittenByPull", {"txa", "pla"}, {"pla"}},
    {"TxaPullWithIndex8Stays", {"x8", "txa", "pla"}, {"x8", "txa", "pla"}},
    {"TscOverwrittenByPull", {"tsc", "pla"}, {"pla"}},
    {"LoadXOverwrittenByPull", {"ldx r0", "plx"}, {"plx"}},
    {"LoadYOverwrittenByPull", {"ldy r0", "ply"}, {"ply"}},
    {"LoadOverwrittenByTxa", {"lda r0", "txa"}, {"txa"}},
    {"LoadOverwrittenByTya", {"lda r0", "tya"}, {"tya"}},
    {"LoadTyaWithAccumulator8Stays", {"a8", "lda r0", "tya"}, {"a8", "lda r0", "tya"}},
    {"LoadOverwrittenByTsc", {"lda r0", "tsc"}, {"tsc"}},
    {"LoadXOverwrittenByTax", {"ldx r0", "tax"}, {"tax"}},
    {"LoadXOverwrittenByTyx", {"ldx r0", "tyx"}, {"tyx"}},
    {"LoadYOverwrittenByTay", {"ldy r0", "tay"}, {"tay"}},
    {"LoadYOverwrittenByTxy", {"ldy r0", "txy"}, {"txy"}},
    {"LoadXOverwrittenByTsx", {"ldx r0", "tsx"}, {"tsx"}},
    {"LoadYTxyWidthsDoNotMatter", {"x8", "ldy r0", "txy"}, {"x8", "txy"}},
    {"TayOverwrittenByLoad", {"tay", "ldy r0"}, {"ldy r0"}},
    {"TxyOverwrittenByLoad", {"txy", "ldy r0"}, {"ldy r0"}},
    {"TaxOverwrittenByLoad", {"tax", "ldx r0"}, {"ldx r0"}},
    {"TyxOverwrittenByLoad", {"tyx", "ldx r0"}, {"ldx r0"}},
    {"TsxOverwrittenByLoad", {"tsx", "ldx r0"}, {"ldx r0"}},
    {"TxaOverwrittenByLoad", {"txa", "lda r0"}, {"lda r0"}},
    {"TyaOverwrittenByLoad", {"tya", "lda r0"}, {"lda r0"}},
    {"TaxLoadWithIndex8Stays", {"x8", "tax", "ldx r0"}, {"x8", "tax", "ldx r0"}},
    {"LoadOfOtherRegisterStays", {"lda r0", "ldx r1"}, {"lda r0", "ldx r1"}},
    // Width switches and pushes undone at once.
    {"RepSep", {"rep #32", "sep #32"}, {}},
    {"RepSepOfOtherBitsStays", {"rep #32", "sep #16"}, {"rep #32", "sep #16"}},
    {"A16A8", {"a16", "a8"}, {}},
    {"X16X8", {"x16", "x8"}, {}},
    {"A8A16Stays", {"a8", "a16"}, {"a8", "a16"}},
    {"PushPull", {"pha", "pla"}, {}},
    {"PullPushBecomesStackLoad", {"pla", "pha"}, {"lda 1,s"}},
    {"PhxPlxStays", {"phx", "plx"}, {"phx", "plx"}},
    // A second load of the same place becomes a transfer.
    {"LoadThenLoadX", {"lda r0", "ldx r0"}, {"lda r0", "tax"}},
    {"LoadThenLoadY", {"lda r0", "ldy r0"}, {"lda r0", "tay"}},
    {"LoadXThenLoad", {"ldx r0", "lda r0"}, {"ldx r0", "txa"}},
    {"LoadYThenLoad", {"ldy r0", "lda r0"}, {"ldy r0", "tya"}},
    {"StoreThenLoadX", {"sta r0", "ldx r0"}, {"sta r0", "tax"}},
    {"StoreThenLoadY", {"sta r0", "ldy r0"}, {"sta r0", "tay"}},
    {"StoreXThenLoad", {"stx r0", "lda r0"}, {"stx r0", "txa"}},
    {"StoreYThenLoad", {"sty r0", "lda r0"}, {"sty r0", "tya"}},
    {"LoadThenLoadXWithAccumulator8Stays", {"a8", "lda r0", "ldx r0"}, {"a8", "lda r0", "ldx r0"}},
    {"StoreThenLoadYWithIndex8Stays", {"x8", "sta r0", "ldy r0"}, {"x8", "sta r0", "ldy r0"}},
    {"StoreXThenLoadOfOtherPlaceStays", {"stx r0", "lda r1"}, {"stx r0", "lda r1"}},
    // Comments and labels are not instructions.
    {"LabelBetweenStops", {"sta r0", "l3:", "lda r0"}, {"sta r0", "l3:", "lda r0"}},
    {"CommentBetweenStops", {"lda r0", ";am(r0)", "sta r0"}, {"lda r0", ";am(r0)", "sta r0"}},
    {"CommentLookingLikeMnemonicStays", {";lda r0", "sta r0"}, {";lda r0", "sta r0"}},
};

// The row's name becomes the last part of the test name, so a failure points at its row.
// GoogleTest requires these names to be unique within the table and to hold no spaces or
// punctuation, so a new row needs a plain name of its own.
INSTANTIATE_TEST_SUITE_P(Table, PairRules, ::testing::ValuesIn(pair_rule_cases),
                         [](const ::testing::TestParamInfo<rewrite_case> &i) { return std::string(i.param.name); });
