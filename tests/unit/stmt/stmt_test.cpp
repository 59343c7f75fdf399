// IC shapes of if/else, the loops in both while layouts, do and for, labels
// in dead code, and the loop weights.
#include <regex>
#include <set>

#include "stmt_fixture.h"

using namespace stmt_test;

// Labels: L1 is the function's exit label and L2 the one of __func__.

TEST_F(Stmt, IfElseBranchesAroundTheElsePart) {
  EXPECT_EQ(ics("int g; void f(int a) { if (a) g = 1; else g = 2; }"),
            "\ttest int 0+0(FP)(a):a\n"
            "\tbeq L4\n"
            "L3\n"
            "\tmove int #I1->0+_g(g) size=2\n"
            "\tbra L5\n"
            "L4\n"
            "\tmove int #I2->0+_g(g) size=2\n"
            "L5\n"
            "L1\n");
}

TEST_F(Stmt, IfWithoutElseEndsAtItsFalseLabel) {
  EXPECT_EQ(ics("int g, b; void f(int a) { if (a < b) g = 1; }"),
            "\tcompare int 0+0(FP)(a):a,0+_b(b)\n"
            "\tbge L4\n"
            "L3\n"
            "\tmove int #I1->0+_g(g) size=2\n"
            "L4\n"
            "L1\n");
}

TEST_F(Stmt, ConstantIfConditionsLeaveNoTestAndNoDeadPart) {
  // if (1) S1 else S2: S1 only.  if (0) S1 else S2: S2 after the label of
  // the jump over S1.  if (0) S1: the label only.
  EXPECT_EQ(ics("int g; void f(void) { if (1) g = 1; else g = 2; if (0) g = 3; else g = 4; if (0) g = 5; }"),
            "\tmove int #I1->0+_g(g) size=2\n"
            "L7\n"
            "\tmove int #I4->0+_g(g) size=2\n"
            "L10\n"
            "L1\n");
}

TEST_F(Stmt, LabelInsideADeadPartIsStillDefinedAndReachable) {
  EXPECT_EQ(without_exit(ics("int h(void); void f(void) { if (0) { lab: h(); } goto lab; }")),
            "\tbra L4\n"
            "L5\n"
            "\tcall function 0+_h(h) size=0 =>(unknown)\n"
            "\tallocreg strange r0\n"
            "\tget-return int ->r0[S]\n"
            "\tfreereg strange r0\n"
            "L4\n"
            "\tbra L5\n");
}

TEST_F(Stmt, CodeAfterAReviveLabelInADeadThenPartSkipsTheElsePart) {
  std::string d = ics("int g; void f(void) { if (0) { lab: g = 1; } else g = 2; goto lab; }");
  EXPECT_EQ(without_exit(d),
            "\tbra L4\n"
            "L5\n"
            "\tmove int #I1->0+_g(g) size=2\n"
            "\tbra L6\n"
            "L4\n"
            "\tmove int #I2->0+_g(g) size=2\n"
            "L6\n"
            "\tbra L5\n");
}

// A loop in dead code whose body a label makes reachable again ends with its
// test, which jumps back to the top label: that label must exist although it
// was reached in dead code.  A loop that stays dead leaves no label.
TEST_F(Stmt, LoopsInDeadCodeRevivedByALabelKeepTheirTopLabel) {
  const char *revived[] = {
      "void f(int x) { if (0) do { lab: x--; } while (x); goto lab; }",
      "void f(int x) { if (0) while (x) { lab: x--; } goto lab; }",
      "void f(int x) { if (0) for (;;) { lab: x--; if (x) continue; } goto lab; }",
      "void f(int x) { switch (x) { case 0: if (0) while (x) { case 1: x--; } } }",
  };
  static const std::regex branch("\tb[a-z]+ L([0-9]+)"), label("(^|\n)L([0-9]+)");
  for (const char *source : revived) {
    next_unit();
    std::string d = ics(source);
    std::set<std::string> defined;
    for (auto i = std::sregex_iterator(d.begin(), d.end(), label); i != std::sregex_iterator(); ++i)
      defined.insert((*i)[2]);
    int branches = 0;
    for (auto i = std::sregex_iterator(d.begin(), d.end(), branch); i != std::sregex_iterator(); ++i, ++branches)
      EXPECT_TRUE(defined.count((*i)[1])) << "L" << (*i)[1] << " undefined in\n" << source << "\n" << d;
    EXPECT_GE(branches, 2) << d;
  }
  next_unit();
  EXPECT_EQ(without_exit(ics("void f(int x) { if (0) while (x) x--; if (0) do x--; while (x); x = 1; }")),
            "L4\n"
            "L9\n"
            "\tmove int #I1->0+0(FP)(x):a size=2\n");
}

TEST_F(Stmt, WhileTestsAtTheBottomWithoutTheOptimizer) {
  EXPECT_EQ(ics("void f(int a) { while (a) a--; }"),
            "\tbra L4 (to-loop-test)\n"
            "L3 (while-loop)\n"
            "\tsub int 0+0(FP)(a):a,#I1->0+0(FP)(a):a\n"
            "L4\n"
            "\ttest int 0+0(FP)(a):a\n"
            "\tbne L3\n"
            "L5\n"
            "L1\n");
}

TEST_F(Stmt, WhileTestsBeforeTheLoopTooWithTheOptimizer) {
  optflags = 2;
  EXPECT_EQ(ics("void f(int a) { while (a) a--; }"),
            "\ttest int 0+0(FP)(a):a\n"
            "\tbeq L5\n"
            "L3 (while-loop)\n"
            "\tsub int 0+0(FP)(a):a,#I1->0+0(FP)(a):a\n"
            "L4\n"
            "\ttest int 0+0(FP)(a):a\n"
            "\tbne L3\n"
            "L5\n"
            "L1\n");
}

TEST_F(Stmt, EndlessWhileHasNoTestAndJumpsBack) {
  EXPECT_EQ(ics("void f(int a) { while (1) { if (a) break; a--; continue; } }"),
            "L3 (while-loop)\n"
            "\ttest int 0+0(FP)(a):a\n"
            "\tbeq L7\n"
            "L6\n"
            "\tbra L5\n"
            "L7\n"
            "\tsub int 0+0(FP)(a):a,#I1->0+0(FP)(a):a\n"
            "L4\n"
            "\tbra L3\n"
            "L5\n"
            "L1\n");
}

TEST_F(Stmt, WhileZeroIsEliminated) {
  EXPECT_EQ(compile("int g; void f(int a) { while (0) a++; g = a; }"),
            "warning 152 in line 1 of \"t.c\": loop eliminated\n");
  EXPECT_FALSE(has(dump, "add")) << dump;
  EXPECT_TRUE(has(dump, "move int 0+0(FP)(a):a->0+_g(g)")) << dump;
}

TEST_F(Stmt, DoWhileTestsAtTheBottom) {
  // A constant true condition jumps back, a constant false one falls through.
  EXPECT_EQ(ics("void f(int a) { do a--; while (a > 0); do a--; while (1); do { a--; continue; } while (0); }"),
            "L3\n"
            "\tsub int 0+0(FP)(a):a,#I1->0+0(FP)(a):a\n"
            "L5\n"
            "\tcompare int 0+0(FP)(a):a,#I0\n"
            "\tbgt L3\n"
            "L4\n"
            "L6\n"
            "\tsub int 0+0(FP)(a):a,#I1->0+0(FP)(a):a\n"
            "L8\n"
            "\tbra L6\n"
            "L7\n"
            "L9\n"
            "\tsub int 0+0(FP)(a):a,#I1->0+0(FP)(a):a\n"
            "L11\n"
            "L10\n"
            "L1\n");
}

TEST_F(Stmt, ForDeclaresItsVariableAndStepsAfterTheContinueLabel) {
  EXPECT_EQ(ics("int g; void f(int a) { for (int i = 0; i < a; i++) { if (i == 2) continue; g += i; } }"),
            // The first test skips the step: the condition has its own label.
            "\tmove int #I0->0+2(FP)(i) size=2 align=1\n"
            "\tbra L6 (to-loop-test)\n"
            "L3 (while-loop)\n"
            "\tcompare int 0+2(FP)(i),#I2\n"
            "\tbne L8\n"
            "L7\n"
            "\tbra L4\n"
            "L8\n"
            "\tadd int 0+_g(g),0+2(FP)(i)->0+_g(g)\n"
            "L4\n"
            "\tadd int 0+2(FP)(i),#I1->0+2(FP)(i)\n"
            "L6\n"
            "\tcompare int 0+2(FP)(i),0+0(FP)(a):a\n"
            "\tblt L3\n"
            "L5\n"
            "L1\n");
  EXPECT_EQ(find_var("i", 0), nullptr);  // the for block is closed
}

TEST_F(Stmt, ForWithoutConditionLoopsForever) {
  EXPECT_EQ(ics("int g; void f(void) { for (;;) g++; }"),
            "L3 (while-loop)\n"
            "\tadd int 0+_g(g),#I1->0+_g(g)\n"
            "L4\n"
            "\tbra L3\n"
            "L5\n"
            "L1\n");
}

TEST_F(Stmt, ForWithAFalseConditionKeepsOnlyItsInit) {
  EXPECT_EQ(compile("int g; void f(int a) { for (a = 0; 0; a++) g++; }"),
            "warning 152 in line 1 of \"t.c\": loop eliminated\n");
  EXPECT_EQ(without_exit(dump.substr(dump.find('\n') + 1)),
            "\tmove int #I0->0+0(FP)(a):a size=2\n"
            "L5\n");
}

TEST_F(Stmt, ConditionOfAWhileKeepsTheLineOfItsHeader) {
  capture_generated_code();
  compile("int g;\nvoid f(int a) {\n  while (a)\n  {\n    a--;\n  }\n}\n");
  ASSERT_EQ(messages, "");
  // The test at the bottom is lowered after the body (lines 5 and 6).
  ASSERT_EQ(generated.size(), 1u);
  int test_line = 0, sub_line = 0;
  for (const generated_ic &p : generated[0]) {
    if (p.code == IC_TEST) test_line = p.line;
    if (p.code == IC_SUB) sub_line = p.line;
  }
  EXPECT_EQ(test_line, 3);
  EXPECT_EQ(sub_line, 5);
}

TEST_F(Stmt, LoopBodiesWeighTenTimesTheirSurroundings) {
  // g = 1 outside (1), g = 2 in one loop (10), g = 3 in two (100), return g (1).
  ics("int g; int f(int a) { g = 1; while (a) { g = 2; do g = 3; while (a); } return g; }");
  var_desc *g = find_var("g", 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->usage, 112);
}

TEST_F(Stmt, PostIncrementStatementsBecomePreIncrements) {
  EXPECT_EQ(ics("int g; void f(int i) { i++; g--; }"),
            "\tadd int 0+0(FP)(i):a,#I1->0+0(FP)(i):a\n"
            "\tsub int 0+_g(g),#I1->0+_g(g)\n"
            "L1\n");
}
