// goto and labels, break and continue, return with the conversion of its
// value and structure results, expression statements, and the messages of
// the statements with their positions.
#include "stmt_fixture.h"

using namespace stmt_test;

// User labels get their numbers at first mention, so down is L3 although up is defined earlier in
// the text. The store to g after "up:" is kept because a label makes it reachable, and it runs on
// into L3 without a branch.
TEST_F(Stmt, GotoJumpsForwardAndBackward) {
  EXPECT_EQ(ics("int g; void f(void) { goto down; up: g = 1; down: g = 2; goto up; }"),
            "\tbra L3\n"
            "L4\n"
            "\tmove int #I1->0+_g(g) size=2\n"
            "L3\n"
            "\tmove int #I2->0+_g(g) size=2\n"
            "\tbra L4\n"
            "L1\n");
}

// The label stands directly before the closing brace with no statement after it. The if takes L3
// and L4, which leaves L5 for end, and the branch to it comes from the goto.
TEST_F(Stmt, LabelMayEndABlock) {
  EXPECT_EQ(compile("int g; void f(int a) { if (a) { goto end; } g = 1; end: }"), "");
  EXPECT_TRUE(has(dump, "\tbra L5\n")) << dump;
}

// A missing or unused label is known only when the body is complete, so these messages name the
// function and not a line. The goto after "reached:" counts as a use just as one before it would.
TEST_F(Stmt, LabelChecksAtTheEndOfTheBody) {
  EXPECT_EQ(compile("void f(void) {\n  goto out;\n unused: ;\n reached: ;\n  goto reached;\n}"),
            "error 147 in function \"f\": label <out> was never defined\n"
            "warning 148 in function \"f\": label <unused> was never used\n");
  // The list belongs to one function.
  next_unit();
  EXPECT_EQ(compile("void f(void) { lab: ; goto lab; }\nvoid g(void) { goto lab; }"),
            "error 147 in function \"g\": label <lab> was never defined\n");
}

// The value is converted before set-return, in a register reserved just for that: r0 is enough for
// a char, while a long takes the pair r0/r1.
TEST_F(Stmt, ReturnConvertsToTheReturnType) {
  EXPECT_EQ(ics("char f(int a) { return a; }"),
            "\tallocreg strange r0\n"
            "\tconvert char 0+0(FP)(a):a->r0[S] from int\n"
            "\tset-return char r0[S]\n"
            "\tfreereg strange r0\n"
            "L1\n");
  // f is defined again with another return type, so the second source must start as a new unit.
  next_unit();
  EXPECT_EQ(ics("long f(int a) { return a; }"),
            "\tallocreg strange r0/r1\n"
            "\tconvert long 0+0(FP)(a):a->r0/r1[S] from int\n"
            "\tset-return long r0/r1[S]\n"
            "\tfreereg strange r0/r1\n"
            "L1\n");
}

// The first return branches to L1, the exit label. The last one stands directly before that label
// and falls into it, so it needs no branch. Constants already have the return type and skip the
// conversion seen above.
TEST_F(Stmt, EveryReturnJumpsToTheExitLabel) {
  EXPECT_EQ(ics("int f(int a) { if (a) return 1; return 2; }"),
            "\ttest int 0+0(FP)(a):a\n"
            "\tbeq L4\n"
            "L3\n"
            "\tset-return int #I1\n"
            "\tbra L1\n"
            "L4\n"
            "\tset-return int #I2\n"
            "L1\n");
}

// The store after break leaves no trace in the list. The loop enters at its test, L4, so the body
// at L3 is placed first and holds just the branch that break makes to L5.
TEST_F(Stmt, CodeAfterAJumpIsDropped) {
  EXPECT_EQ(ics("int g; void f(void) { while (g) { break; g = 1; } }"),
            "\tbra L4 (to-loop-test)\n"
            "L3 (while-loop)\n"
            "\tbra L5\n"
            "L4\n"
            "\ttest int 0+_g(g)\n"
            "\tbne L3\n"
            "L5\n"
            "L1\n");
}

// The size of 4 is two int members of 2 bytes each.
TEST_F(Stmt, StructureResults) {
  // The back end names no register for a structure, so the definition gives
  // the function its hidden result pointer (arriving in a/x) and the value
  // is copied to where it points.
  EXPECT_EQ(ics("struct S { int a, b; } s; struct S f(void) { return s; }"),
            "\tmove struct 0+_s(s)->([far-pointer4]0+0(FP)(tmp):a/x) size=4 align=1\n"
            "L1\n");
}

namespace {

// A body with a result pointer, as the function definition sets it up for a
// target that returns structures through memory.
void definition_with_result_pointer(var_desc *v, type_desc *t) {
  // The state starts from empty and is filled before the body is parsed: t->next is the function's
  // return type, and the exit label has to exist by then because return statements branch to it.
  current_definition = function_definition_state{};
  current_definition.function = v;
  current_definition.return_type = t->next;
  current_definition.exit_label = new_label();
  enter_block();
  start_function_statements();
  // The pointer is the file-scope rp, so the source compiled with this hook must declare it before
  // the function.
  set_result_pointer(find_var("rp", 0));
  compound_statement();
  // Placed after the body, so that a return at the very end falls into the label.
  gen_label(current_definition.exit_label);
  std::fprintf(drv.ic1, "function %s\n", v->identifier);
  print_ic_list(drv.ic1, first_ic);
  // The list is freed after it has been printed, and both ends are cleared so that no later code
  // appends to or frees the old elements.
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
  // Undefined and unused labels can be judged now that the whole body has been read; the block is
  // still open at this point.
  check_labels();
  leave_block();
  current_definition = function_definition_state{};
}

}  // namespace

TEST_F(Stmt, StructureResultsGoThroughTheResultPointer) {
  // The hook has to be in place before compile(), which is when the function body is reached.
  function_definition_hook = definition_with_result_pointer;
  compile("struct S { int a, b; } s, *rp; struct S g(void) { return s; }");
  EXPECT_EQ(messages, "");
  // The pointer's kind follows the memory model.
  EXPECT_TRUE(has(dump, "\tmove struct 0+_s(s)->([")) << dump;
  // L1 follows the copy directly: the structure goes to where rp points, and neither a set-return
  // nor a branch comes in between.
  EXPECT_TRUE(has(dump, "]0+_rp(rp)) size=4 align=1\nL1\n")) << dump;
}

TEST_F(Stmt, ExpressionStatementsWithoutEffectMakeNoCode) {
  EXPECT_EQ(compile("int g; void f(int a) {\n  a == 1;\n  g;\n}"),
            "warning 153 in line 2 of \"t.c\": statement has no effect\n"
            "warning 153 in line 3 of \"t.c\": statement has no effect\n");
  // Neither the comparison nor the read of g reaches the list; what is left is the function's name
  // and its exit label.
  EXPECT_EQ(dump, "function f\nL1\n");
  // A volatile access is an effect.
  next_unit();
  EXPECT_EQ(compile("volatile int v; void f(void) { v; }"), "");
}

TEST_F(Stmt, DebugBitTwoPrintsTheTypedTree) {
  // The mask is global. It is set just for this compilation and cleared right after, so that the
  // trees of later tests are not printed.
  debug_mask = 2;
  ::testing::internal::CaptureStdout();
  compile("int g; void f(void) { g = 1; }");
  debug_mask = 0;
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(has(out, "move")) << out;
  EXPECT_TRUE(has(out, "identifier <g>")) << out;
}

TEST_F(Stmt, MessagesOfTheStatements) {
  struct {
    const char *source;
    // An empty string demands that no message appears; nullptr takes the row out of the run.
    const char *messages;
  } cases[] = {
      {"void f(int a) {\n  if (a\n    a = 1;\n}", "warning 59 in line 3 of \"t.c\": ) expected\n"},
      {"void f(int a) {\n  if a) a = 1;\n}", "warning 151 in line 2 of \"t.c\": ( expected\n"},
      {"void f(int a) {\n  a = 1\n}", "warning 54 in line 3 of \"t.c\": ; expected\n"},
      {"void f(int a) \n  a = 1;\n}", nullptr},  // not a body: the declaration parser's messages
      {"void f(int a) {\n  do a++; (a);\n}", "warning 154 in line 2 of \"t.c\": 'while' expected\n"},
      {"void f(int a) {\n  if () a = 1;\n}", "error 135 in line 2 of \"t.c\": empty if-expression\n"},
      {"struct S { int x; } s;\nvoid f(int a) {\n  if (s) a = 1;\n}",
       "error 136 in line 3 of \"t.c\": if-expression must be arithmetic or pointer\n"},
      {"void f(int a) {\n  while () a = 1;\n}", "error 141 in line 2 of \"t.c\": empty while-expression\n"},
      {"struct S { int x; } s;\nvoid f(int a) {\n  while (s) a = 1;\n}",
       "error 140 in line 3 of \"t.c\": while-expression must be arithmetic or pointer\n"},
      {"struct S { int x; } s;\nvoid f(int a) {\n  for (; s; ) a = 1;\n}",
       "error 142 in line 3 of \"t.c\": for-expression must be arithmetic or pointer\n"},
      {"struct S { int x; } s;\nvoid f(int a) {\n  do a = 1; while (s);\n}",
       "error 143 in line 3 of \"t.c\": do-while--expression must be arithmetic or pointer\n"},
      {"void f(int a) {\n lab: a = 1;\n lab: a = 2;\n goto lab;\n}",
       "error 131 in line 3 of \"t.c\": redefinition of label <lab>\n"},
      {"void f(int a) {\n  goto 5;\n}", "error 144 in line 2 of \"t.c\": goto without label\n"},
      {"void f(int a) {\n  goto int;\n}", "warning 216 in line 2 of \"t.c\": illegal use of keyword <int>\n"},
      {"void f(int a) {\n  continue;\n}", "error 145 in line 2 of \"t.c\": continue not within loop\n"},
      {"void f(int a) {\n  switch (a) { case 1: continue; }\n}",
       "error 145 in line 2 of \"t.c\": continue not within loop\n"},
      {"void f(int a) {\n  break;\n}", "error 146 in line 2 of \"t.c\": break not in matching construct\n"},
      {"int g, h(void);\nvoid f(int a) {\n  if (a = g) a = 1;\n  while ((a = g)) ;\n  if (a = h()) a = 1;\n}",
       "warning 164 in line 3 of \"t.c\": assignment in comparison context\n"
       "warning 164 in line 4 of \"t.c\": assignment in comparison context\n"},
      {"void f(int a) {\n  while (0) a++;\n}", "warning 152 in line 2 of \"t.c\": loop eliminated\n"},
      {"int f(int a) {\n  if (a) return;\n  return 1;\n}",
       "warning 156 in line 2 of \"t.c\": function should return a value\n"},
      {"void f(int a) {\n  return a;\n}", "warning 155 in line 2 of \"t.c\": function should not return a value\n"},
      {"void g(void);\nvoid f(int a) {\n  return g();\n}",
       "warning 225 in line 3 of \"t.c\": void function returns a void expression\n"},
      {"int *f(void) {\n  int a;\n  return &a;\n}", "warning 224 in line 3 of \"t.c\": address of auto variable returned\n"},
      {"int *f(void) {\n  int a[3];\n  return a + 1;\n}",
       "warning 224 in line 3 of \"t.c\": address of auto variable returned\n"},
      {"int *f(void) {\n  static int a;\n  return &a;\n}", ""},
      {"void f(int a) {\n  else a = 1;\n}", "warning 216 in line 2 of \"t.c\": illegal use of keyword <else>\n"},
      {"void f(int a) {\n  sizeof a;\n}", "warning 153 in line 2 of \"t.c\": statement has no effect\n"},
      {"void f(int a) {\n  for (static int i = 0; i < 3; i++) ;\n}",
       "warning 299 in line 2 of \"t.c\": storage-class in declaration within for() converted to auto\n"},
      {"void f(int a) {\n  for (a; a < 3;\n    a) ;\n}",
       "warning 153 in line 2 of \"t.c\": statement has no effect\n"
       "warning 153 in line 3 of \"t.c\": statement has no effect\n"},
      {"void f(int a) {\n  a = 1;\n  int b = a;\n}", ""},
  };
  // The rows about assignments in conditions depend on message 164 being enabled. This is done
  // once, so the setting has to outlast the next_unit() calls in the loop.
  show_message(164);
  for (const auto &c : cases) {
    if (!c.messages) continue;
    // Many rows define the same f or s, so each source needs a fresh unit.
    next_unit();
    EXPECT_EQ(compile(c.source), c.messages) << c.source;
  }
}

// In the older mode a statement ends the declarations of a block. The second "int" is then read as
// part of an expression, which gives the keyword warning, and c is left as an unknown identifier.
// The declaration of b at the start of the block is accepted in both modes.
TEST_F(Stmt, DeclarationsAfterStatementsOnlyInC99) {
  c99_mode = false;
  EXPECT_EQ(compile("void f(int a) {\n  int b;\n  a = 1;\n  int c;\n}"),
            "warning 216 in line 4 of \"t.c\": illegal use of keyword <int>\n"
            "error 82 in line 4 of \"t.c\": unknown identifier <c>\n");
  next_unit();
  c99_mode = true;
  EXPECT_EQ(compile("void f(int a) {\n  int b;\n  a = 1;\n  int c;\n}"), "");
}

// Checks that the declaration is refused without fixing which messages say so. The table above
// holds a for declaration that gets past this point and draws just a warning about its storage
// class.
TEST_F(Stmt, ForDeclarationNeedsC99) {
  c99_mode = false;
  EXPECT_NE(compile("void f(void) { for (int i = 0; i < 3; i++) ; }"), "");
}
