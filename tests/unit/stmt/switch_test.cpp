// switch statements: the dispatch in ascending case order in front of the
// body, the controlling value in a kept register or a temporary, defaults,
// nested switches, and the case and default messages.
#include "stmt_fixture.h"

using namespace stmt_test;

TEST_F(Stmt, SwitchDispatchesInAscendingOrderBeforeTheBody) {
  EXPECT_EQ(ics("int g; void f(int a) { switch (a) { case 5: g = 5; break; case 1: g = 1; case 3: g = 3; } }"),
            "\tmove int 0+0(FP)(a):a->0+2(FP)(tmp) size=2\n"
            "\tcompare int 0+2(FP)(tmp),#I1\n"
            "\tbeq L5\n"
            "\tcompare int 0+2(FP)(tmp),#I3\n"
            "\tbeq L6\n"
            "\tcompare int 0+2(FP)(tmp),#I5\n"
            "\tbeq L4\n"
            "\tbra L3\n"
            "L4\n"
            "\tmove int #I5->0+_g(g) size=2\n"
            "\tbra L3\n"
            "L5\n"
            "\tmove int #I1->0+_g(g) size=2\n"
            "L6\n"
            "\tmove int #I3->0+_g(g) size=2\n"
            "L3\n"
            "L1\n");
}

TEST_F(Stmt, SwitchValueInARegisterIsReleasedAfterTheCompares) {
  EXPECT_EQ(ics("int g; void f(int a) { switch (a + 1) { default: g = 0; case 1: g = 1; } }"),
            "\tallocreg strange r0\n"
            "\tadd int 0+0(FP)(a):a,#I1->r0[S]\n"
            "\tcompare int r0,#I1\n"
            "\tbeq L5\n"
            "\tfreereg strange r0\n"
            "\tbra L4\n"
            "L4\n"
            "\tmove int #I0->0+_g(g) size=2\n"
            "L5\n"
            "\tmove int #I1->0+_g(g) size=2\n"
            "L3\n"
            "L1\n");
}

TEST_F(Stmt, CasesSortBySignednessOfTheSwitchType) {
  std::string s = ics("void f(int a) { switch (a) { case 2: case -1: case 0: ; } }");
  EXPECT_LT(s.find("#I-1"), s.find("#I0"));
  EXPECT_LT(s.find("#I0"), s.find("#I2"));
  next_unit();
  std::string u = ics("void f(unsigned a) { switch (a) { case 0xffff: case 1: ; } }");
  EXPECT_LT(u.find("#UI1"), u.find("#UI65535"));
  // Case values take the switch type.
  next_unit();
  std::string c = ics("void f(char c) { switch (c) { case 'a': case 300: ; } }");
  EXPECT_TRUE(has(c, "compare char 0+1(FP)(tmp),#C97")) << c;
  EXPECT_FALSE(has(c, "#C44")) << c;  // 300 is no char value (below)
}

// The switch value is compared as its promoted value: a case constant that a
// char value cannot take never matches; it neither catches the value it
// would be truncated to nor makes the case of that value a duplicate.
TEST_F(Stmt, CaseValuesOutsideANarrowSwitchTypeNeverMatch) {
  struct {
    const char *source;
    const char *dispatched;  // the only compare of the dispatch
  } cases[] = {
      {"int g; void f(unsigned char c) { switch (c) { case 300: g = 1; break; case 44: g = 2; } }",
       "compare unsigned char 0+1(FP)(tmp),#UC44\n\tbeq L5\n"},
      {"int g; void f(unsigned char c) { switch (c) { case -1: g = 1; break; case 255: g = 2; } }",
       "compare unsigned char 0+1(FP)(tmp),#UC255\n\tbeq L5\n"},
      {"int g; void f(signed char c) { switch (c) { case 255: g = 1; break; case -1: g = 2; } }",
       "compare char 0+1(FP)(tmp),#C-1\n\tbeq L5\n"},
  };
  for (const auto &c : cases) {
    next_unit();
    std::string d = ics(c.source);
    EXPECT_EQ(count(d, "compare"), 1u) << c.source << "\n" << d;
    EXPECT_TRUE(has(d, c.dispatched)) << c.source << "\n" << d;
  }
}

TEST_F(Stmt, LongLongCasesCompareThroughTheRuntimeWithoutTheOptimizer) {
  std::string d = ics("void f(long long c) { switch (c) { case 1: ; } }");
  EXPECT_TRUE(has(d, "call function 0+___cmpsint64(__cmpsint64)")) << d;
  EXPECT_TRUE(has(d, "compare int r0[S],#I0")) << d;
  optflags = 2;
  next_unit();
  d = ics("void f(long long c) { switch (c) { case 1: ; } }");
  EXPECT_FALSE(has(d, "call")) << d;
  EXPECT_TRUE(has(d, "compare long long 0+8(FP)(tmp),#LL1")) << d;
}

TEST_F(Stmt, BreakOfAnInnerSwitchLeavesOnlyThatSwitch) {
  std::string d = ics("int g; void f(int a, int b) { while (a) { switch (b) { case 1: break; case 2: g = 2; } g = 1; } }");
  // while L3..L5, switch exit L6, cases L7 and L8: the break goes to L6.
  EXPECT_TRUE(has(d, "L7\n\tbra L6\nL8\n\tmove int #I2->0+_g(g) size=2\nL6\n\tmove int #I1->0+_g(g)")) << d;
}

TEST_F(Stmt, CasesMayStandInsideInnerStatementsOfTheBody) {
  std::string d = ics("int g; void f(int a) { switch (a) { case 1: while (g) { case 2: g--; } } }");
  EXPECT_TRUE(has(d, "compare int 0+2(FP)(tmp),#I2\n\tbeq L8\n")) << d;
  EXPECT_TRUE(has(d, "L8\n\tsub int 0+_g(g),#I1->0+_g(g)")) << d;
}

TEST_F(Stmt, CaseLabelRevivesDeadCode) {
  std::string d = ics("int g; void f(int a) { switch (a) { case 1: if (0) { case 2: g = 2; } } }");
  EXPECT_TRUE(has(d, "move int #I2->0+_g(g)")) << d;
}

TEST_F(Stmt, CaseMessages) {
  struct {
    const char *source;
    const char *messages;
  } cases[] = {
      {"void f(int a) {\n  case 1: a = 2;\n}", "error 132 in line 2 of \"t.c\": case without switch\n"},
      {"void f(int a) {\n  default: a = 2;\n}", "warning 150 in line 2 of \"t.c\": default not in switch\n"},
      {"void f(int a) {\n  switch (a) { case a: ; }\n}", "error 133 in line 2 of \"t.c\": case-expression must be constant\n"},
      {"void f(int a) {\n  switch (a) { case 1.5: ; }\n}", "error 134 in line 2 of \"t.c\": case-expression must be integer\n"},
      {"void f(int a) {\n  switch (a) { case 1 a = 2; }\n}", "warning 70 in line 2 of \"t.c\": : expected\n"},
      {"void f(int a) {\n  switch () { }\n}", "error 137 in line 2 of \"t.c\": empty switch-expression\n"},
      {"void f(double d) {\n  switch (d) { }\n}", "error 138 in line 2 of \"t.c\": switch-expression must be integer\n"},
      // Reported when the dispatch is built, after the body.
      {"void f(int a) {\n  switch (a) {\n  case 1: ;\n  case 2: ;\n  case 1: ;\n  }\n  a = 0;\n}",
       "warning 201 in line 7 of \"t.c\": duplicate case labels\n"},
      {"void f(int a) {\n  switch (a) {\n  default: ;\n  default: ;\n  }\n}",
       "error 139 in line 6 of \"t.c\": multiple default labels\n"},
      // The switch context ends with the switch.
      {"void f(int a) {\n  switch (a) { case 1: ; }\n  case 2: ;\n}", "error 132 in line 3 of \"t.c\": case without switch\n"},
  };
  for (const auto &c : cases) {
    next_unit();
    EXPECT_EQ(compile(c.source), c.messages) << c.source;
  }
}

TEST_F(Stmt, DuplicateCaseIsDispatchedOnce) {
  compile("void f(int a) { switch (a) { case 1: ; case 1: ; } }");
  EXPECT_TRUE(has(messages, "duplicate case labels")) << messages;
  EXPECT_EQ(count(dump, "compare"), 1u) << dump;
}
