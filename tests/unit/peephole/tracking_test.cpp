// Immediate values known in A, X and Y: loads of a known value disappear or
// become transfers; every instruction that may change a register forgets it.
#include "peephole_fixture.h"

class ValueTracking : public Peephole, public ::testing::WithParamInterface<rewrite_case> {};

TEST_P(ValueTracking, RewritesLoadsOfKnownValues) {
  EXPECT_EQ(run(GetParam().input), asm_text(GetParam().expected));
}

const rewrite_case value_cases[] = {
    // Loads of the value the register already holds.
    {"ReloadOfKnownA", {"lda #5", "sta r0", "lda #5"}, {"lda #5", "sta r0"}},
    {"ReloadOfKnownX", {"ldx #5", "stx r0", "ldx #5"}, {"ldx #5", "stx r0"}},
    {"ReloadOfKnownY", {"ldy #5", "sty r0", "ldy #5"}, {"ldy #5", "sty r0"}},
    {"OtherValueStays", {"lda #5", "sta r0", "lda #6"}, {"lda #5", "sta r0", "lda #6"}},
    {"SymbolicImmediate", {"lda #<_v", "sta r0", "lda #<_v"}, {"lda #<_v", "sta r0"}},
    // The line that just became current after a change is not checked against
    // the value it recorded itself.
    {"RepeatedLoadKeepsOne", {"lda #5", "lda #5"}, {"lda #5"}},
    // Values found in another register become transfers.
    {"KnownAIntoX", {"lda #5", "ldx #5"}, {"lda #5", "tax"}},
    {"KnownAIntoY", {"lda #5", "ldy #5"}, {"lda #5", "tay"}},
    {"KnownXIntoA", {"ldx #5", "lda #5"}, {"ldx #5", "txa"}},
    {"KnownYIntoA", {"ldy #5", "lda #5"}, {"ldy #5", "tya"}},
    {"XPreferredOverY", {"ldy #2", "ldx #2", "sta r0", "lda #2"}, {"ldy #2", "ldx #2", "sta r0", "txa"}},
    {"KnownAIntoXAcrossStores", {"lda #5", "sta r0", "ldx #5"}, {"lda #5", "sta r0", "tax"}},
    // Width conditions of the transfers.
    {"Index8MayTakeA", {"x8", "lda #5", "ldx #5"}, {"x8", "lda #5", "tax"}},
    {"Accumulator8MayNotGiveX", {"a8", "lda #5", "ldx #5"}, {"a8", "lda #5", "ldx #5"}},
    {"Index8MayNotGiveA", {"x8", "ldx #5", "lda #5"}, {"x8", "ldx #5", "lda #5"}},
    {"Accumulator8MayTakeX", {"a8", "ldx #5", "lda #5"}, {"a8", "ldx #5", "txa"}},
    // What is forgotten.
    {"LabelForgetsAll", {"lda #5", "l1:", "lda #5"}, {"lda #5", "l1:", "lda #5"}},
    {"CallForgetsAll", {"ldx #5", "jsl _f", "ldx #5"}, {"ldx #5", "jsl _f", "ldx #5"}},
    {"BranchForgetsAll", {"ldy #5", "bne l2", "ldy #5"}, {"ldy #5", "bne l2", "ldy #5"}},
    {"WidthSwitchForgetsA", {"lda #5", "a8", "lda #5"}, {"lda #5", "a8", "lda #5"}},
    {"IndexWidthForgetsXAndY", {"ldy #5", "x16", "ldy #5"}, {"ldy #5", "x16", "ldy #5"}},
    {"RepForgetsAll", {"ldx #5", "rep #16", "ldx #5"}, {"ldx #5", "rep #16", "ldx #5"}},
    {"ArithmeticForgetsA", {"lda #5", "clc", "adc #1", "sta r0", "lda #5"},
     {"lda #5", "clc", "adc #1", "sta r0", "lda #5"}},
    {"IncrementOfAForgetsA", {"lda #5", "inc", "lda #5"}, {"lda #5", "inc", "lda #5"}},
    {"IncrementOfMemoryKeepsA", {"lda #5", "inc r0", "lda #5"}, {"lda #5", "inc r0"}},
    {"InxForgetsX", {"ldx #5", "inx", "ldx #5"}, {"ldx #5", "inx", "ldx #5"}},
    {"InxKeepsA", {"lda #5", "inx", "lda #5"}, {"lda #5", "inx"}},
    {"TaxForgetsOnlyX", {"ldy #5", "tax", "ldy #5"}, {"ldy #5", "tax"}},
    {"TayForgetsOnlyY", {"ldx #5", "tay", "ldx #5"}, {"ldx #5", "tay"}},
    {"NonImmediateLoadForgets", {"lda #5", "lda r0", "sta r1", "lda #5"}, {"lda r0", "sta r1", "lda #5"}},
    {"NonImmediateLoadYForgetsOnlyY", {"ldx #5", "ldy r0", "ldx #5"}, {"ldx #5", "ldy r0"}},
    {"CommentKeepsAll", {"lda #5", "; 12 \"f.c\"", "lda #5"}, {"lda #5", "; 12 \"f.c\""}},
    {"PullForgetsA", {"lda #5", "pla", "sta r0", "lda #5"}, {"pla", "sta r0", "lda #5"}},
    {"XbaForgetsAll", {"lda #5", "xba", "lda #5"}, {"lda #5", "xba", "lda #5"}},
    {"BlockMoveForgetsAll", {"ldy #5", "mvn 0,0", "ldy #5"}, {"ldy #5", "mvn 0,0", "ldy #5"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ValueTracking, ::testing::ValuesIn(value_cases),
                         [](const ::testing::TestParamInfo<rewrite_case> &i) { return std::string(i.param.name); });

// Each function starts with "a16" and "x16" after its section line, so the
// widths are known again whatever the function before left behind.
TEST_F(Peephole, FunctionStartRestoresSixteenBitWidths) {
  EXPECT_EQ(run({"a8", "x16", "a16", "x16", "txa", "tax"}), asm_text({"a8", "x16", "a16", "x16", "txa"}));
}
