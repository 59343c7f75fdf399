// Rewrites beyond the pair rules (tail calls, width switches sinking,
// redundant compares, volatile barriers, longer patterns), inline assembly,
// the option that switches the pass off, and rules working together.
#include "peephole_fixture.h"

// Tests rewrites that need more than two neighbouring instructions, or that feed one another, and
// the places where the pass must keep its hands off. The table rows run like those of the pair
// rules, each from a freshly reset pass. The single tests after them use the base fixture
// directly, because they set options, emit text in other ways or write to the file more than once.
// Several inputs deliberately hold lines that the pass would shorten elsewhere, so that unchanged
// output proves something.
class Sequences : public Peephole, public ::testing::WithParamInterface<rewrite_case> {};

TEST_P(Sequences, Rewrite) { EXPECT_EQ(run(GetParam().input), asm_text(GetParam().expected)); }

// The text starts with a semicolon, so asm_line_text() passes it on without adding a tab.
const char *const BARRIER = "; volatile barrier";

// One rewrite can make the next possible. In WidthRoundTripVanishes, "rep #32" and "sep #32"
// cancel, which brings "a16" and "a8" together, and they cancel too. In PullPushPullIsOnePull,
// "pla", "pha" becomes "lda 1,s", and the next "pla" overwrites that load, leaving one "pla". In
// SwitchSinksBelowIndexWork, "rep #32" may move below "ldx r0" because it changes only the
// accumulator's width, but must stop before "sta r1", which depends on it.
const rewrite_case sequence_cases[] = {
    // "and #0" clears A.
    {"AndZeroBecomesLoad", {"and #0"}, {"lda #0"}},
    {"AndOtherStays", {"and #1"}, {"and #1"}},
    {"AndZeroThenKnownZero", {"and #0", "sta r0", "lda #0"}, {"lda #0", "sta r0"}},
    // Tail calls.
    {"JslRtl", {"jsl _f", "rtl"}, {"jml _f"}},
    {"JsrRts", {"jsr _f", "rts"}, {"jmp _f"}},
    {"JslRtsStays", {"jsl _f", "rts"}, {"jsl _f", "rts"}},
    {"JsrRtlStays", {"jsr _f", "rtl"}, {"jsr _f", "rtl"}},
    {"CallWithArgumentsPendingStays", {"jsl _f", "ply", "rtl"}, {"jsl _f", "ply", "rtl"}},
    // A switch to 16 bits sinks to meet the switch back to 8 bits.
    {"WidthRoundTripVanishes", {"a16", "rep #32", "sep #32", "a8"}, {}},
    {"WidthRoundTripAroundIndexWork", {"a16", "rep #32", "ldx r0", "sep #32", "a8"}, {"ldx r0"}},
    // The "a16" line sinks only while it directly precedes such an instruction.
    {"DirectivesStayAroundTwoIndexLines", {"a16", "rep #32", "ldx r0", "inx", "sep #32", "a8"},
     {"a16", "ldx r0", "inx", "a8"}},
    {"SwitchSinksBelowIndexWork", {"a16", "rep #32", "ldx r0", "sta r1"}, {"a16", "ldx r0", "rep #32", "sta r1"}},
    {"SwitchStopsAtAccumulatorWork", {"a16", "rep #32", "lda r0", "sep #32", "a8"},
     {"a16", "rep #32", "lda r0", "sep #32", "a8"}},
    {"SwitchStopsAtStatusPush", {"a16", "rep #32", "php", "sep #32", "a8"}, {"a16", "rep #32", "php", "sep #32", "a8"}},
    {"SwitchStopsAtLabel", {"rep #32", "l4:", "sep #32"}, {"rep #32", "l4:", "sep #32"}},
    {"IndexSwitchDoesNotSink", {"rep #16", "ldx r0", "sep #16"}, {"rep #16", "ldx r0", "sep #16"}},
    // A compare with zero after an instruction that set the flags already.
    {"CompareAfterLoad", {"lda r0", "cmp #0", "beq l5"}, {"lda r0", "beq l5"}},
    {"CompareAfterAnd", {"and #255", "cmp #0", "bne l5"}, {"and #255", "bne l5"}},
    {"CompareAfterTaxWithEqualWidths", {"tax", "cmp #0", "beq l5"}, {"tax", "beq l5"}},
    {"CompareAfterTaxWithIndex8Stays", {"x8", "tax", "cmp #0", "beq l5"}, {"x8", "tax", "cmp #0", "beq l5"}},
    {"CompareAfterShiftOfA", {"asl", "cmp #0", "beq l5"}, {"asl", "beq l5"}},
    {"CompareAfterShiftOfMemoryStays", {"asl r0", "cmp #0", "beq l5"}, {"asl r0", "cmp #0", "beq l5"}},
    {"CompareAfterBitStays", {"bit r0", "cmp #0", "beq l5"}, {"bit r0", "cmp #0", "beq l5"}},
    {"CompareAfterStoreStays", {"sta r0", "cmp #0", "beq l5"}, {"sta r0", "cmp #0", "beq l5"}},
    {"CompareWithOneStays", {"lda r0", "cmp #1", "beq l5"}, {"lda r0", "cmp #1", "beq l5"}},
    {"CompareBeforeCarryBranchStays", {"lda r0", "cmp #0", "bcc l5"}, {"lda r0", "cmp #0", "bcc l5"}},
    {"CompareXAfterLoadX", {"ldx r0", "cpx #0", "bne l5"}, {"ldx r0", "bne l5"}},
    {"CompareXAfterDex", {"dex", "cpx #0", "bne l5"}, {"dex", "bne l5"}},
    {"CompareXAfterLoadAStays", {"lda r0", "cpx #0", "bne l5"}, {"lda r0", "cpx #0", "bne l5"}},
    {"CompareAcrossWidthSwitch", {"lda r0", "cmp #0", "a16", "rep #32", "beq l5"},
     {"lda r0", "a16", "rep #32", "beq l5"}},
    {"CompareAcrossWidthSwitchAfterTransferStays", {"tax", "cmp #0", "a16", "rep #32", "bne l5"},
     {"tax", "cmp #0", "a16", "rep #32", "bne l5"}},
    {"CompareAcrossWidthSwitchAfterStoreStays", {"sta r0", "cmp #0", "a16", "rep #32", "bne l5"},
     {"sta r0", "cmp #0", "a16", "rep #32", "bne l5"}},
    // The push and pull of A around a copy of X into Y.
    {"SavedAccumulatorOverwritten", {"pha", "txa", "tay", "pla", "lda r0"}, {"txa", "tay", "lda r0"}},
    {"SavedAccumulatorPulledOver", {"pha", "txa", "tay", "pla", "pla"}, {"txa", "tay", "pla"}},
    {"SavedAccumulatorStillNeeded", {"pha", "txa", "tay", "pla", "sta r0"}, {"pha", "txa", "tay", "pla", "sta r0"}},
    // Volatile barriers: only register, stack and width rules pass them.
    {"RepeatedBarrier", {BARRIER, BARRIER}, {BARRIER}},
    {"TransferRegisterPassesBarrier", {"tay", BARRIER, "ldy #3"}, {"ldy #3", BARRIER}},
    {"TransferBackPassesBarrier", {"txa", BARRIER, "tax"}, {"txa", BARRIER}},
    {"PushPullPassesBarrier", {"pha", BARRIER, "pla"}, {BARRIER}},
    {"WidthRoundTripPassesBarrier", {"rep #32", BARRIER, "sep #32"}, {BARRIER}},
    {"TransferPassesBarrierOnlyWithEqualWidths", {"x8", "tay", BARRIER, "ldy #3"}, {"x8", "tay", BARRIER, "ldy #3"}},
    {"ReloadDoesNotPassBarrier", {"sta r0", BARRIER, "lda r0"}, {"sta r0", BARRIER, "lda r0"}},
    {"StoreDoesNotPassBarrier", {"lda r0", BARRIER, "sta r0"}, {"lda r0", BARRIER, "sta r0"}},
    {"LoadOverwriteDoesNotPassBarrier", {"lda r0", BARRIER, "lda r1"}, {"lda r0", BARRIER, "lda r1"}},
    {"BarrierKeepsValueTracking", {"lda #5", BARRIER, "ldx #5"}, {"lda #5", BARRIER, "tax"}},
    // Several rules in turn.
    {"ReloadThenLoadXBecomesTransfer", {"lda r0", "sta r1", "lda r1", "ldx r1"}, {"lda r0", "sta r1", "tax"}},
    {"PullPushPullIsOnePull", {"pla", "pha", "pla"}, {"pla"}},
    {"PushPullBetweenLoadAndStore", {"lda r0", "pha", "pla", "sta r0"}, {"lda r0"}},
    {"EightBitStoresOfOneValue",
     {"sep #32", "a8", "lda #1", "sta r0", "a16", "rep #32", "sep #32", "a8", "lda #1", "sta r1", "a16", "rep #32"},
     {"sep #32", "a8", "lda #1", "sta r0", "lda #1", "sta r1", "a16", "rep #32"}},
    {"TailCallAfterSwitchBack", {"jsl _g", "a16", "rep #32", "rtl"}, {"jsl _g", "a16", "rep #32", "rtl"}},
    {"ManyStoresOfOneValue",
     {"lda #7", "sta r0", "lda #7", "sta r1", "lda #7", "sta r2", "lda #7", "sta r3", "lda #7", "sta r4", "lda #7",
      "sta r5"},
     {"lda #7", "sta r0", "sta r1", "sta r2", "sta r3", "sta r4", "sta r5"}},
    // The examples of the code generator's typical output.
    {"FrameOfThreeWords", {"a16", "x16", "_f:", "phy", "phy", "phy", "lda #0", "sta 1,s", "ply", "ply", "ply", "rtl"},
     {"a16", "x16", "_f:", "phy", "phy", "phy", "lda #0", "sta 1,s", "ply", "ply", "ply", "rtl"}},
    {"ResultThroughY", {"jsl __mul16", "tay", "tya", "rtl"}, {"jsl __mul16", "tay", "rtl"}},
};

// Each row is named after its first field, so that field must be unique in this table.
INSTANTIATE_TEST_SUITE_P(Table, Sequences, ::testing::ValuesIn(sequence_cases),
                         [](const ::testing::TestParamInfo<rewrite_case> &i) { return std::string(i.param.name); });

// ---- inline assembly ------------------------------------------------------------

TEST_F(Peephole, InlineAssemblyIsNeverChanged) {
  // Outside the brackets this body would shrink: it holds a repeated load, a push undone at once,
  // a doubled barrier and a call before a return.
  lines body = {";startinline", "lda #5", "lda #5", "pha", "pla", BARRIER, BARRIER, "jsl _f", "rtl", ";endinline"};
  EXPECT_EQ(run(body), asm_text(body));
}

TEST_F(Peephole, NothingCombinesAcrossTheInlineBrackets) {
  lines text = {"lda r0", ";startinline", "sta r0", ";endinline", "lda r0", "pla"};
  // The store inside matches the loads on both sides, yet pairs with neither. The second "lda r0"
  // goes for another reason: "pla" overwrites it, which also shows that the pass works again after
  // the closing bracket.
  EXPECT_EQ(run(text), asm_text({"lda r0", ";startinline", "sta r0", ";endinline", "pla"}));
}

TEST_F(Peephole, ValuesAreForgottenAcrossInlineAssembly) {
  // The inline code may load A; the loads after it cannot rely on it.
  lines text = {"lda #5", "sta r0", ";startinline", "lda #7", ";endinline", "lda #5", "ldx #5"};
  // The second "lda #5" must stay, because A holds 7 after the inline code. It makes the value
  // known again, so "ldx #5" can become "tax".
  EXPECT_EQ(run(text), asm_text({"lda #5", "sta r0", ";startinline", "lda #7", ";endinline", "lda #5", "tax"}));
}

TEST_F(Peephole, InlineAssemblyWrittenDirectlyStaysAsItIs) {
  // Must be set before the first line is emitted; TearDown clears it for the next test.
  no_inline_peephole = true;
  emit(out, ";startinline\n");
  // Two lines go in with one call and without a final newline; the expected text has that newline
  // added.
  emit_inline_asm(out, "\tlda\t#5\n\tlda\t#5");
  emit(out, ";endinline\n");
  emit(out, "\tpha\n");
  emit(out, "\tpla\n");
  // The push and pull after the block still vanish, so the option affects only the inline text.
  EXPECT_EQ(written(), ";startinline\n\tlda\t#5\n\tlda\t#5\n;endinline\n");
}

// ---- switching the pass off -----------------------------------------------------

TEST_F(Peephole, NoPeepholeKeepsTheTextAsWritten) {
  // SetUp has already cleared this option, so it has to be set here, before any line is emitted.
  m65816::tgt.no_peephole = true;
  lines text = {"lda #5", "sta r0", "lda #5", "jsl _f", "rtl", "a16", "rep #32", "sep #32", "a8", "and #0",
                "pla", "pha", BARRIER, BARRIER, "lda r0", "cmp #0", "beq l5"};
  // The input has candidates for many rules, among them a known value, a tail call, a width round
  // trip, "and #0" and a needless compare.
  EXPECT_EQ(run(text), asm_text(text));
}

// ---- the ring ---------------------------------------------------------------------

TEST_F(Peephole, LinesAlreadyWrittenOutAreNotCombined) {
  // A flush empties the ring: the store after it has nothing to pair with.
  EXPECT_EQ(run({"lda r0"}), asm_text({"lda r0"}));
  // written() reads the file from its start, so the result includes the line of the first run. Had
  // both lines been in the ring together, the store would have been dropped, as in "lda r0", "sta
  // r0" elsewhere.
  EXPECT_EQ(run({"sta r0"}), asm_text({"lda r0", "sta r0"}));
}

TEST_F(Peephole, LongOperandsCompareInFull) {
  // The two operands differ only in their last character, so a comparison that stopped early would
  // take them for the same place and drop the load.
  std::string a(1000, 'a'), b = std::string(999, 'a') + "b";
  std::vector<std::string> texts = {"\tsta\t" + a + "\n", "\tlda\t" + b + "\n"};
  EXPECT_EQ(run_text(texts), texts[0] + texts[1]);
  std::vector<std::string> same = {"\tsta\t" + a + "\n", "\tlda\t" + a + "\n"};
  // Equal operands of the same length do combine, so the length alone does not stop the rule. The
  // first two lines are still in the file from the run before.
  EXPECT_EQ(run_text(same), texts[0] + texts[1] + same[0]);
}

TEST_F(Peephole, EmptyRingChangesNothing) {
  // Flushing first makes sure that no line is pending when the pass is called directly.
  emit_flush(out);
  EXPECT_EQ(peephole_line(), 0);
}
