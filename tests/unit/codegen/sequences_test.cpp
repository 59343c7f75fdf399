// IC sequences and operand addressing.
#include "codegen_fixture.h"

using namespace codegen_test;

namespace {

TEST_F(Codegen, CharComparisonRunsInEightBitMode) {
  std::string text = function("char c; int f(void){ if (c < 5) return 1; return 0; }", "f");
  // After the subtraction the sign is wrong if V is set. bvc skips the eor #128 that corrects it
  // in the overflow case.
  EXPECT_EQ(text.rfind("_f:\n\tsep\t#32\n\ta8\n\tlda\t_c\n\tsec\n\tsbc\t#5\n\tbvc\tl", 0), 0u) << text;
  EXPECT_TRUE(has(text, "\teor\t#128\n")) << text;
  // rep #32 changes only the accumulator width and leaves the sign flag alone, so the branch can
  // still test it after the return to 16 bits.
  EXPECT_TRUE(has(text, "\ta16\n\trep\t#32\n\tbpl\tl")) << text;
}

TEST_F(Codegen, UnsignedAndSignedOrderUseCarryOrOverflow) {
  std::string text = function("unsigned u; int f(void){ if (u < 7) return 1; return 0; }", "f");
  // cmp sets the carry when u is 7 or more, which is when u < 7 fails.
  EXPECT_TRUE(has(text, "\tlda\t_u\n\tcmp\t#7\n\tbcs\tl")) << text;
  text = function("int s; int f(void){ if (s > 7) return 1; return 0; }", "f");
  // With the carry clear, sbc subtracts one more, giving s - 8. For s = 7 that is -1 and the test
  // fails, for s = 8 it is 0 and the test holds.
  EXPECT_TRUE(has(text, "\tlda\t_s\n\tclc\n\tsbc\t#7\n\tbvc\tl")) << text;
}

TEST_F(Codegen, HugeBlockCopyUsesTheLongRoutine) {
  std::string text = function("struct big { char b[70000]; } x, y; void f(void){ x = y; }", "f", {{"mhuge"}});
  // The size is split into words: 70000 is 1 * 65536 + 4464, so X gets 1 and Y gets 4464. A size
  // below 65536, like 301 further down, needs Y alone and takes the routine with the _s suffix.
  EXPECT_TRUE(has(text, "\tldy\t#4464\n\tldx\t#1\n\tjsl\t___hcopy_even\n")) << text;
  EXPECT_FALSE(has(text, "_s\n")) << text;
  text = function("struct small { char b[301]; } x, y; void f(void){ x = y; }", "f", {{"mhuge"}});
  EXPECT_TRUE(has(text, "\tldy\t#301\n\tjsl\t___hcopy_odd_s\n")) << text;
}

TEST_F(Codegen, BlockCopyBetweenKnownBanksUsesMvn) {
  std::string text = function("struct s { char b[20]; } x, y; void f(void){ x = y; }", "f");
  // mvn expects the byte count less one in A, so 20 bytes give 19. It also changes the data bank
  // register, which phb and plb preserve.
  EXPECT_TRUE(has(text, "\tlda\t#19\n\tphb\n\tmvn\t^_y,^_x\n\tplb\n")) << text;
}

TEST_F(Codegen, LocalsFarUpTheStackGoThroughAPointer) {
  std::string near_slot = function("int f(void){ volatile char pad[199]; volatile int a; a = 1; return a; }", "f");
  // The pad takes stack offsets 1 to 199, which puts a at 200.
  EXPECT_TRUE(has(near_slot, "\tsta\t200,s\n")) << near_slot;
  std::string far_slot = function("int f(void){ volatile char pad[253]; volatile int a; a = 1; return a; }", "f");
  EXPECT_FALSE(has(far_slot, "254,s")) << far_slot;
  EXPECT_TRUE(has(far_slot, "; volatile barrier\n")) << far_slot;
  // The address S + 254 is built in btmp3. The stack lies in bank 0, so the upper part of the
  // pointer is cleared with stz, and the store goes through the pointer.
  EXPECT_TRUE(has(far_slot, "\tadc\t#254\n\tsta\tbtmp3\n\tstz\tbtmp3+2\n\tlda\t#1\n\tsta\t[btmp3]\n")) << far_slot;
}

TEST_F(Codegen, ConstantOffsetFoldsIntoTheBaseRegister) {
  const char *source = "int f(int *p){ __reg(\"r4\") int *q = p; return q[3]; }";
  std::string text = function(source, "f", {{"mtiny"}});
  // Element 3 of an int array lies 3 * 2 = 6 bytes in. The am(6) remark shows that the peephole
  // pass did the folding, as it is missing when that pass is off.
  EXPECT_TRUE(has(text, "\tldy\t#6\n\tlda\t(r4),y ;am(6)\n")) << text;
  text = function(source, "f", {{"mtiny"}, {"no-peephole"}});
  EXPECT_FALSE(has(text, ";am(")) << text;
  // An offset-free access through the register.
  text = function("int f(int *p){ __reg(\"r4\") int *q = p; return *q; }", "f", {{"mtiny"}});
  EXPECT_TRUE(has(text, "\tlda\t(r4)\n")) << text;
}

TEST_F(Codegen, HighWordOfFarObjectsAndAddresses) {
  std::string text = function("long far_obj[4]; long f(void){ return far_obj[1]; }", "f");
  // The element starts at byte 4, so its high word is at 6. That word is loaded first and moved to
  // X, because both loads go through A and the low word must end up there.
  EXPECT_TRUE(has(text, "\tlda\t>6+_far_obj\n\ttax\n\tlda\t>4+_far_obj\n")) << text;
  text = function("long far_obj[4]; long *p; void f(void){ p = &far_obj[1]; }", "f");
  EXPECT_TRUE(has(text, "\tlda\t#<4+_far_obj\n")) << text;
  // The parentheses make the bank operator apply to the sum, so the offset is included before the
  // bank is taken.
  EXPECT_TRUE(has(text, "\tlda\t#^(4+_far_obj)\n")) << text;
}

TEST_F(Codegen, InPlaceIncrementsAndZeroStores) {
  std::string text = function("int g; long l; void f(void){ g++; l++; g = 0; }", "f");
  EXPECT_TRUE(has(text, "\tinc\t_g\n")) << text;
  // The high word is incremented only if the low word wrapped to 0: from 0x0000ffff to 0x00010000,
  // but not from 1 to 2.
  EXPECT_TRUE(has(text, "\tinc\t_l\n\tbne\tl")) << text;
  EXPECT_TRUE(has(text, "\tinc\t2+_l\n")) << text;
  EXPECT_TRUE(has(text, "\tstz\t_g\n")) << text;
}

TEST_F(Codegen, SignedCharWidensBySignFolding) {
  std::string text = function("signed char c; int f(void){ return c; }", "f");
  // The 8-bit load leaves the upper half of A as it was, so and #255 has to clear it. For c = -1
  // the byte 0xff becomes 0x7f, which is 127, and subtracting 128 gives -1.
  EXPECT_TRUE(has(text, "\tsep\t#32\n\ta8\n\tlda\t_c\n\ta16\n\trep\t#32\n\teor\t#128\n\tand\t#255\n\tsec\n\tsbc\t#128\n"))
      << text;
}

TEST_F(Codegen, IeeeArithmeticGoesThroughTheLoadOperateStoreRoutines) {
  std::string text = function("double a, b, c; void f(void){ c = a * b; }", "f", {{"ieee"}});
  EXPECT_TRUE(has(text, "\tjsl\t___floadd\n")) << text;
  EXPECT_TRUE(has(text, "\tjsl\t___fmuld\n")) << text;
  EXPECT_TRUE(has(text, "\tjsl\t___fstored\n")) << text;
  // The bank word is pushed before the low word. As the stack grows downward, the address then
  // lies in memory with its low word first.
  EXPECT_TRUE(has(text, "\tpea\t#^(_a)\n\tpea\t#<_a\n")) << text;
}

TEST_F(Codegen, CallThroughAPointerUsesAJumpStub) {
  // jsl has no indirect form, so the pointer is copied to r28 and the jump goes through it.
  std::string text = function("void (*fp)(void); void f(void){ fp(); }", "f");
  EXPECT_TRUE(has(text, "\tsta\tr28\n")) << text;
  EXPECT_TRUE(has(text, "\tjmp\t[r28]\n")) << text;
}

}  // namespace

namespace {

TEST_F(Codegen, LongLongMultiplicationByAPowerOfTwoCallsTheRuntime) {
  // A shift would need a routine of its own, so the multiplication keeps its
  // routine and the registers it changes are saved like around any call.
  std::string text = function("long long a, b; void f(void){ b = a * 16; }", "f");
  EXPECT_TRUE(has(text, "\tjsl\t___mulint64\n")) << text;
  // 16 is 2 to the power 4, so a shift left by 4 would give the same value.
  EXPECT_FALSE(has(text, "___lslint64")) << text;
}

TEST_F(Codegen, ConversionToBoolTestsEveryByte) {
  // Testing the low word alone would turn 0x10000 into false. Either word being nonzero must give
  // 1.
  std::string text = function("long l; _Bool b; void f(void){ b = l; }", "f");
  EXPECT_TRUE(has(text, "\tlda\t_l\n\tbne\tl")) << text;
  EXPECT_TRUE(has(text, "\tlda\t2+_l\n\tbne\tl")) << text;
  EXPECT_TRUE(has(text, "\tlda\t#1\n")) << text;
}

}  // namespace

namespace {

TEST_F(Codegen, FourByteValueReadThroughXIntoAX) {
  // The high word waits on the stack while X still addresses the table.
  std::string text = function("long tab[4]; long f(int i){ return tab[i]; }", "f", {{"mtiny"}});
  // Loading the high word straight into X would destroy the index before the low word is read.
  EXPECT_TRUE(has(text, "\tlda\t!2,x\n\tpha\n\tlda\t!0,x\n\tplx\n")) << text;
}

}  // namespace
