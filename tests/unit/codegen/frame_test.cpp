// Frames, returns, argument removal and interrupt handlers.
#include "codegen_fixture.h"

using namespace codegen_test;

namespace {

// Both strings are compared with the text function() returns, which begins at the label itself, so
// each allocation must start with "_f:".
struct frame_case {
  const char *source;
  const char *allocation;  // right after the label
  const char *removal;     // right before the return
};

TEST_F(Codegen, FrameAllocationByPushesOrThroughTheAccumulator) {
  const frame_case cases[] = {
      // 6 bytes: three pushes of Y and three pulls.
      {"int f(void){ volatile int a, b, c; a = 1; b = 2; c = 3; return a; }", "_f:\n\tphy\n\tphy\n\tphy\n; volatile barrier\n\tlda\t#1\n",
       "\tply\n\tply\n\tply\n\trtl\n"},
      // 10 bytes: S moves through A, and the result waits in Y.
      {"int f(void){ volatile int a, b, c, d, e; a = 1; b = e = 2; return a; }",
       "_f:\n\ttsc\n\tclc\n\tadc\t#-10\n\ttcs\n", "\ttay\n\ttsc\n\tclc\n\tadc\t#10\n\ttcs\n\ttya\n\trtl\n"},
  };
  for (const frame_case &c : cases) {
    std::string text = function(c.source, "f");
    // rfind with position 0 can match only at the very start, so this is a prefix test: nothing
    // may come between the label and the allocation.
    EXPECT_EQ(text.rfind(c.allocation, 0), 0u) << text;
    EXPECT_TRUE(has(text, c.removal)) << text;
  }
}

TEST_F(Codegen, PrologueStartsWithMarkerSectionAndWidths) {
  // compile() is needed here because function() cuts off everything before the label, including
  // the section and width lines.
  std::string text = compile("int g; void f(void){ g = 1; }");
  EXPECT_TRUE(has(text, ";kdzqmin=10000\n\tsection\t\"DONTMERGE_text.far.f.0\",\"acrx\"\n\ta16\n\tx16\n"
                        "\tglobal\t_f\n_f:\n\tlda\t#1\n\tsta\t_g\nl1:\n\trtl\n; stacksize=0+??\n"))
      << text;
}

TEST_F(Codegen, BranchToTheReturnLabelIsTheReturnWithoutFrame) {
  std::string text = function("int g; int f(void){ if (g) return 1; return 2; }", "f");
  EXPECT_EQ(count(text, "\trtl\n"), 2u) << text;
  EXPECT_FALSE(has(text, "\tbra\t")) << text;
  // With a frame the branch stays.
  text = function("int g; int f(void){ volatile int v = g; if (v) return 1; return 2; }", "f");
  // The frame must be pulled before rtl, so both returns share one exit.
  EXPECT_EQ(count(text, "\trtl\n"), 1u) << text;
  EXPECT_TRUE(has(text, "\tbra\tl")) << text;
}

TEST_F(Codegen, ArgumentBytesAreRemovedTogetherUnlessDelayedPoppingIsOff) {
  const char *source = "void h(int, int); int g; void f(void){ h(1, 2); h(3, 4); if (g) g = 0; }";
  std::string text = function(source, "f");
  // Each call pushes one 2-byte argument and passes the other in A, so 4 bytes are left after the
  // second call and two pulls remove them.
  EXPECT_TRUE(has(text, "\tpea\t#4\n\tlda\t#3\n\tjsl\t_h\n\tply\n\tply\n\tlda\t_g\n")) << text;
  EXPECT_EQ(count(text, "\tply\n"), 2u) << text;
  text = function(source, "f", {{"no-delayed-popping"}});
  // With delayed popping only the second call would be followed directly by ply.
  EXPECT_EQ(count(text, "\tjsl\t_h\n\tply\n"), 2u) << text;
}

TEST_F(Codegen, InterruptHandlerSavesStateAndReturnsWithRti) {
  std::string text = function("int g; __interrupt void isr(void){ g++; }", "isr");
  // php comes before rep, which changes the status register; rep #32 makes A 16 bits wide, so pha
  // saves all of it.
  EXPECT_EQ(text.rfind("_isr:\n\tphp\n\trep\t#32\n\tpha\n\tphx\n\tphy\n\tpei\t(r28)\n\tpei\t(r29)\n\tpei\t(r30)\n"
                       "\tpei\t(r31)\n", 0),
            0u)
      << text;
  // Pulls mirror the pushes. A carries r31 to r28 back, so its own value is pulled after them, and
  // plp comes last because it may change the register widths.
  EXPECT_TRUE(has(text, "\tpla\n\tsta\tr31\n\tpla\n\tsta\tr30\n\tpla\n\tsta\tr29\n\tpla\n\tsta\tr28\n"
                        "\tply\n\tplx\n\tpla\n\tplp\n\trti\n"))
      << text;
  EXPECT_FALSE(has(text, "rtl")) << text;
}

TEST_F(Codegen, ShortCallsReturnWithRts) {
  std::string text = function("int g; void f(void){ g = 2; }", "f", {{"sc"}});
  EXPECT_TRUE(has(text, "\trts\n")) << text;
}

TEST_F(Codegen, ParameterBeyondTheFrameIsAddressedAboveTheReturnAddress) {
  // a arrives in A and gets a 2-byte slot; b follows the 3-byte return address.
  std::string text = function("int f(int a, int b){ return a + b; }", "f");
  // S points below the last pushed byte: the slot is at 1 and 2, the return address at 3 to 5, and
  // b at 6.
  EXPECT_TRUE(has(text, "\tadc\t6,s\n")) << text;
}

}  // namespace
