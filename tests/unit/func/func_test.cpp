// Function definitions parsed from source text: the checks and their
// messages, old-style and prototype parameters, __func__, the implicit
// return 0 of main, variable-length arrays with their support calls and the
// jump fixes, and the hand-off (IC dumps, code generator hooks).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/front_end_test.h"
#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/function_info.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "preprocessor/preprocessor.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

class Func : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  void SetUp() override {
    reset_function_compilation();
    drv.ic1 = std::tmpfile();
    drv.ic2 = std::tmpfile();
  }

  void TearDown() override {
    debug_mask = 0;
    if (diag.raus_running) {
      drv.ic1 = drv.ic2 = nullptr;  // closed by raus
    }
    reset_symbols();
    if (drv.ic1) std::fclose(drv.ic1);
    if (drv.ic2) std::fclose(drv.ic2);
    drv.ic1 = drv.ic2 = nullptr;
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    raus_hook.exit_run = nullptr;
    codegen_hook = code_generator_hooks{};
    diag_reset();
  }

  // Parses `source` as a translation unit (file scope stays open) and returns
  // the message headers (echoed source lines dropped).
  std::string parse(const std::string &source) {
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", c99_mode ? C99_FEATURES : C89_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    try {
      parse_external_declarations();
    } catch (const run_ended &) {
      ended = true;
    }
    pp_release_unit();
    return headers(::testing::internal::GetCapturedStderr());
  }

  static std::string headers(const std::string &messages) { return message_headers(messages); }

  std::string ic1() { return drv.ic1 && !ended ? read_all(drv.ic1) : ""; }
  std::string ic2() { return drv.ic2 && !ended ? read_all(drv.ic2) : ""; }

  static var_desc *var(const char *name) { return find_var(name, 0); }

  bool ended = false;
};

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// ---- checks of a definition --------------------------------------------------------

TEST_F(Func, ChecksOfADefinitionGiveTheirMessages) {
  struct {
    const char *source;
    const char *message;  // part of the expected messages
  } cases[] = {
      {"static int g(void) { return 1; } static int g(void) { return 2; }",
       "error 33 in line 1 of \"t.c\": redefinition of function <g>"},
      {"typedef int t(void) { return 1; }", "error 34 in line 1 of \"t.c\": invalid storage-class for function"},
      {"void main(void) { }", "warning 121 in line 1 of \"t.c\": return type of main is not int"},
      {"int f(void) { }", "warning 173 in function \"f\": function <f> has no return statement"},
      {"f(a) int c; { return a; }", "error 37 in line 1 of \"t.c\": <c> is no parameter"},
      {"int f(a) int a; int a; { return a; }", "warning 69 in line 1 of \"t.c\": redeclaration of parameter <a>"},
      {"int f(a) static int a; { return a; }",
       "warning 122 in line 1 of \"t.c\": invalid storage-class for function parameter"},
      {"int f(int); int f(a) long a; { return 0; }",
       "warning 123 in line 1 of \"t.c\": formal parameters conflict with parameter-type-list"},
      {"int f(a) __reg(\"r1\") int a; { return a; }",
       "warning 219 in line 1 of \"t.c\": '__reg' used in old-style function definition"},
      {"int f(a, b) int a; *b; { return 0; }", "warning 125 in line 1 of \"t.c\": no declaration-specifier, used int"},
      {"int f(a) int; { return 0; }", "warning 126 in line 1 of \"t.c\": no declarator in prototype"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_TRUE(has(parse(c.source), c.message)) << c.source;
    TearDown();
  }
}

TEST_F(Func, ExternSpelledDefinitionWarnsUnlessInline) {
  note_definition_specifiers(SC_EXTERN, false, true);
  EXPECT_TRUE(has(parse("extern int e(void) { return 1; }"), "warning 120 in line 1 of \"t.c\": function definition after 'extern'"));
  TearDown();
  SetUp();
  note_definition_specifiers(SC_EXTERN, true, true);
  EXPECT_EQ(parse("extern inline int e(void) { return 1; }"), "");
}

TEST_F(Func, CleanDefinitionsGiveNoMessages) {
  EXPECT_EQ(parse("int f(int a) { return a; } static int g(void) { return 0; } int main(void) { return g(); }"), "");
  EXPECT_TRUE(var("f")->flags & V_DEFINED);
}

TEST_F(Func, MainWithoutReturnWarnsOnlyWhenTheWeakerMessageIsOn) {
  EXPECT_EQ(parse("int main(void) { }"), "");
  TearDown();
  SetUp();
  warn_handler("=174");
  EXPECT_TRUE(has(parse("int main(void) { }"), "warning 174 in function \"main\": function <main> has no return"));
}

TEST_F(Func, DefinitionInsideABodyIsReportedAndSkipped) {
  std::string m = parse("int f(void) { int g(void) { return 1; } return 2; } int h;");
  EXPECT_TRUE(has(m, "error 32")) << m;
  EXPECT_NE(var("h"), nullptr);
}

TEST_F(Func, UndeclaredExternalDefinitionWarnsWhenEnabled) {
  warn_handler("=168");
  note_definition_specifiers(0, false, false);
  EXPECT_TRUE(has(parse("int f(void) { return 0; }"), "no declaration of global variable <f> before definition"));
}

// ---- parameters ------------------------------------------------------------------------

TEST_F(Func, OldStyleParametersDefaultToIntAndFloatArrivesAsDouble) {
  warn_handler("=124");
  std::string m = parse("f(a, b) char *a; { return b; } double g(x) float x; { return x; }");
  EXPECT_EQ(count(m, "parameter type defaults to int"), 1u) << m;
  std::string d = ic1();
  // The float is converted from the double slot on entry.
  size_t g = d.find("function g\n");
  ASSERT_NE(g, std::string::npos) << d;
  size_t conversion = d.find("\tconvert float ", g);
  ASSERT_NE(conversion, std::string::npos) << d;
  EXPECT_EQ(d.compare(d.find('\n', conversion) - 12, 12, " from double"), 0) << d;
}

// Where an argument travels depends on its position and promoted type only:
// an old-style definition receives its char in the accumulator (as an int)
// and its long on the stack, exactly as the prototyped one with those types.
TEST_F(Func, OldStyleDefinitionReceivesItsParametersLikeAPrototypedOne) {
  EXPECT_EQ(parse("int f(c, l) char c; long l; { return c + (int)l; }\n"
                  "int g(char c, long l) { return c + (int)l; }"),
            "");
  std::string d = ic2();
  size_t f = d.find("function f\n"), g = d.find("function g\n");
  ASSERT_NE(f, std::string::npos) << d;
  ASSERT_NE(g, std::string::npos) << d;
  std::string body_f = d.substr(f + 11, g - f - 11), body_g = d.substr(g + 11);
  body_f = body_f.substr(0, body_f.rfind("\nL"));
  body_g = body_g.substr(0, body_g.rfind("\nL"));
  EXPECT_TRUE(has(body_f, "\tmove char a->0+0(FP)(c):a")) << d;
  EXPECT_EQ(body_f, body_g) << d;
}

TEST_F(Func, EmptyParameterListOfADefinitionIsVoid) {
  parse("int f() { return 0; }");
  const type_desc *t = var("f")->vtyp;
  ASSERT_NE(t->exact, nullptr);
  ASSERT_EQ(t->exact->count, 1);
  EXPECT_EQ(type_code_of(t->exact->members[0].type->flags), T_VOID);
}

TEST_F(Func, ParameterInTheAccumulatorIsLoadedIntoItsSlot) {
  parse("int f(int a) { return a; }");
  std::string one = ic1(), two = ic2();
  ASSERT_TRUE(has(one, "function f\n")) << one;
  // Without -O the second dump is the first plus the parameter loading.
  EXPECT_GT(two.size(), one.size());
  EXPECT_TRUE(has(two, "(a)")) << two;
}

// ---- __func__ and main -------------------------------------------------------------

TEST_F(Func, FuncNameIsAStaticCharArrayWithTheName) {
  EXPECT_EQ(parse("const char *p; void f(void) { p = __func__; }"), "");
  EXPECT_TRUE(has(ic1(), "(__func__)"));
  TearDown();
  SetUp();
  c99_mode = false;
  EXPECT_TRUE(has(parse("const char *p; void f(void) { p = __func__; }"), "error"));
}

TEST_F(Func, MainReturnsZeroWhenFallingOffTheEndInC99Only) {
  parse("int main(void) { }");
  std::string d = ic1();
  EXPECT_TRUE(has(d, "\tset-return int #")) << d;
  TearDown();
  SetUp();
  c99_mode = false;
  parse("int main() { }");
  EXPECT_FALSE(has(ic1(), "set-return"));
}

// ---- variable-length arrays ---------------------------------------------------------

TEST_F(Func, VlaBlockSavesAllocatesAndRestores) {
  EXPECT_EQ(parse("void use(char *); void f(int n) { { char buf[n]; use(buf); } }"), "");
  std::string d = ic1();
  EXPECT_TRUE(has(d, "(__oldvlasp)")) << d;
  EXPECT_TRUE(has(d, "(__allocvla)")) << d;
  EXPECT_TRUE(has(d, "(__resetvlasp)")) << d;
  // n times the element size 1: the multiplication became a shift by 0.
  EXPECT_TRUE(has(d, "\tlsl unsigned int ")) << d;
  var_desc *reset = find_ext_var("__resetvlasp");
  ASSERT_NE(reset, nullptr);
  ASSERT_NE(reset->fi, nullptr);
  EXPECT_STREQ(reset->fi->inline_asm, "\ttcs");
  EXPECT_STREQ(find_ext_var("__allocvla")->fi->inline_asm, "\ttsc\n\tsec\n\tsbc\tr0\n\ttcs\n\tina\n\tldx\t#0");
  EXPECT_STREQ(find_ext_var("__oldvlasp")->fi->inline_asm, "\ttsc\n\tldx\t#0");
}

TEST_F(Func, TwoDimensionalVlaMultipliesEachLevel) {
  parse("struct three { char c[3]; }; void use(struct three *); "
        "void f(int n, int m) { struct three a[n][m]; use(a[0]); }");
  std::string d = ic1();
  EXPECT_EQ(count(d, "\tmul unsigned int "), 2u) << d;
}

TEST_F(Func, BreakAndReturnLeavingAVlaBlockResetTheStackPointer) {
  parse("void use(char *); void f(int n) { while (n) { char b[n]; if (n == 3) break; use(b); } "
        "for (;;) { char c[n]; if (n) return; use(c); } }");
  std::string d = ic1();
  // Two block ends and the two leaving jumps.
  EXPECT_EQ(count(d, "(__resetvlasp)"), 4u) << d;
}

TEST_F(Func, ConditionalGotoOutOfVlaScopeBecomesInverseBranchAroundReset) {
  parse("void use(char *); void f(int x, int n) { { char b[n]; use(b); if (x == 0) goto out; use(b); } out: ; }");
  std::string d = ic1();
  size_t bne = d.find("\tbne L");
  ASSERT_NE(bne, std::string::npos) << d;
  size_t reset = d.find("(__resetvlasp)", bne);
  size_t bra = d.find("\tbra L", bne);
  ASSERT_NE(reset, std::string::npos) << d;
  ASSERT_NE(bra, std::string::npos) << d;
  EXPECT_LT(reset, bra) << d;
}

TEST_F(Func, GotoIntoVlaScopeIsFatal) {
  std::string m = parse("void use(char *); void f(int n) { goto in; { char b[n]; in: use(b); } }");
  EXPECT_TRUE(has(m, "jump into scope of variable-length-array")) << m;
  EXPECT_TRUE(ended);
}

// A label in dead code makes the rest of a scope reachable: the scope's
// stack-pointer save is still made, so that jumps into it are found and
// jumps inside it are not mistaken for ones.
TEST_F(Func, VlaScopeInDeadCodeStillSavesTheStackPointer) {
  struct {
    const char *source;
    bool jumps_in;
  } cases[] = {
      {"void use(char *); void f(int n) { if (0) { char b[n]; in: use(b); } goto in; }", true},
      {"void use(char *); void f(int n) { switch (n) { case 0: if (0) { char b[n]; case 1: use(b); } } }", true},
      {"void use(char *); void f(int n) { while (0) { char b[n]; again: use(b); if (--n) goto again; } }", false},
  };
  for (const auto &c : cases) {
    SetUp();
    ended = false;
    std::string m = parse(c.source);
    EXPECT_EQ(has(m, "jump into scope of variable-length-array"), c.jumps_in) << c.source << "\n" << m;
    if (!c.jumps_in) {
      std::string d = ic1();
      EXPECT_TRUE(has(d, "(__oldvlasp)")) << d;
      EXPECT_EQ(count(d, "(__resetvlasp)"), 1u) << d;
    }
    TearDown();
  }
}

TEST_F(Func, StaticVlaIsReportedOnce) {
  std::string m = parse("void f(int n) { static int a[n]; }");
  EXPECT_EQ(count(m, "variable-length array must have auto storage-class"), 1u) << m;
}

// ---- hand-off ------------------------------------------------------------------------------

struct recorded_call {
  int calls = 0;
  int64_t frame = -1;
  std::string name;
};
recorded_call gen_seen;

void fake_gen_code(FILE *, IC *first, var_desc *v, int64_t frame) {
  ++gen_seen.calls;
  gen_seen.frame = frame;
  gen_seen.name = v->identifier;
  EXPECT_NE(first, nullptr);
}
uint64_t fake_used_registers() { return uint64_t{1} << 8; }  // r0 of the pair r0/r1

TEST_F(Func, CodeGeneratorHookRunsAndRegisterUsageCoversPairs) {
  gen_seen = recorded_call{};
  noasm_mode = false;
  FILE *out = std::tmpfile();
  drv.out = out;
  codegen_hook.gen_code = fake_gen_code;
  codegen_hook.used_registers = fake_used_registers;
  parse("int f(int a) { int b[3]; b[0] = a; return b[0]; }");
  drv.out = nullptr;
  std::fclose(out);
  EXPECT_EQ(gen_seen.calls, 1);
  EXPECT_EQ(gen_seen.name, "f");
  EXPECT_GE(gen_seen.frame, 6);
  var_desc *f = var("f");
  ASSERT_NE(f->fi, nullptr);
  EXPECT_TRUE(f->flags & V_GENERATED);
  EXPECT_TRUE(f->fi->flags & FI_ALL_REGS);
  int halves[2];
  ASSERT_NE(register_pair_halves(40, halves), 0);
  EXPECT_EQ(halves[0], 8);
  EXPECT_TRUE(f->fi->regs_changed & (uint64_t{1} << 40));
}

// ---- results -------------------------------------------------------------------------

// A structure result goes through the hidden pointer: the definition declares
// it as the first parameter, so it takes the first argument register (where
// the caller passes it) and the written parameters come after it.
TEST_F(Func, StructureResultIsCopiedThroughTheHiddenPointer) {
  EXPECT_EQ(parse("struct s { int a, b; };\n"
                  "struct s f(int x) { struct s r = {1, 2}; r.a = x; return r; }"),
            "");
  std::string d = ic1();
  EXPECT_FALSE(has(d, "set-return")) << d;
  EXPECT_TRUE(has(d, "\tmove struct 0+4(FP)(r)->([far-pointer4]0+0(FP)(0x")) << d;
  EXPECT_TRUE(has(d, "):a/x) size=4 align=1\n")) << d;
  // x no longer finds the accumulator free: it arrives on the stack.
  EXPECT_TRUE(has(d, "0+-1(FP)(x)")) << d;
}

// An enum behaves as int: the result comes back in the register of an int,
// so no hidden result pointer takes the accumulator from the parameter and
// the caller passes no result address.
TEST_F(Func, EnumResultIsReturnedLikeAnInt) {
  EXPECT_EQ(parse("enum e { A, B };\n"
                  "enum e f(int x) { return x ? A : B; }\n"
                  "int g(void) { return f(1); }"),
            "");
  std::string d = ic1();
  EXPECT_TRUE(has(d, "0+0(FP)(x):a")) << d;
  EXPECT_TRUE(has(d, "\tmove int #I1->a size=2\n\tcall function 0+_f(f) size=0")) << d;
  EXPECT_FALSE(has(d, "far-pointer4 #")) << d;
  type_desc enum_type{}, int_type{};
  enum_type.flags = T_ENUM;
  int_type.flags = T_INT;
  EXPECT_EQ(return_register(&enum_type), return_register(&int_type));
}

// Every set-return names the return register in z.reg and has no target
// operand (z.flags 0): the explicit ones and main's implicit return 0.
struct set_return_seen {
  int count = 0;
  std::vector<int> flags, regs;
  bool scratch_released = false;
};
set_return_seen returns_seen;

void record_set_returns(FILE *, IC *first, var_desc *, int64_t) {
  for (IC *p = first; p; p = p->next) {
    if (p->code != IC_SETRETURN) continue;
    ++returns_seen.count;
    returns_seen.flags.push_back(p->z.flags);
    returns_seen.regs.push_back(p->z.reg);
    bool scratch = (p->q1.flags & (OP_REG | OP_SCRATCH)) == (OP_REG | OP_SCRATCH);
    if (scratch && p->q1.reg == p->z.reg && p->next && p->next->code == IC_FREEREG && p->next->q1.reg == p->z.reg)
      returns_seen.scratch_released = true;
  }
}

TEST_F(Func, SetReturnNamesTheRegisterWithoutATargetOperand) {
  returns_seen = set_return_seen{};
  noasm_mode = false;
  FILE *out = std::tmpfile();
  drv.out = out;
  codegen_hook.gen_code = record_set_returns;
  // Without global allocation the driver frees the registers it keeps only
  // for it (the accumulator among them) for IC generation.
  int saved[MAXR + 1];
  for (int i = 0; i <= MAXR; i++) {
    saved[i] = regsa[i];
    if (regsa[i] == 2) regsa[i] = 0;
  }
  EXPECT_EQ(parse("int h(void);\n"
                  "int g(void) { return h(); }\n"
                  "int main(void) { }"),
            "");
  for (int i = 0; i <= MAXR; i++) regsa[i] = saved[i];
  drv.out = nullptr;
  std::fclose(out);
  type_desc int_type{};
  int_type.flags = T_INT;
  ASSERT_EQ(returns_seen.count, 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(returns_seen.flags[static_cast<size_t>(i)], 0);
    EXPECT_EQ(returns_seen.regs[static_cast<size_t>(i)], return_register(&int_type));
  }
  // The result of h() is taken in the accumulator, a scratch register that
  // is released after the return.
  EXPECT_TRUE(returns_seen.scratch_released);
}

// The optimizer reads the label counter of the symbol tables after each
// function without taking a label.
TEST_F(Func, OptimizerSeesTheLabelCounter) {
  ASSERT_NE(opt_hook.label_counter, nullptr);
  parse("int f(int a) { if (a) return 1; return 2; }");
  int counted = label_count();
  EXPECT_GT(counted, 0);
  EXPECT_EQ(opt_state.label_base, counted);
  EXPECT_EQ(opt_hook.label_counter(), counted);
  EXPECT_EQ(label_count(), counted);
}

// In cross-module mode the closed function scope leaves its variables to the
// function's record, also when an error kept the code from being stored (the
// next function scope would drop them otherwise).
TEST_F(Func, CrossModuleRecordOwnsTheVariablesOfAFunctionWithErrors) {
  cross_module = true;
  std::string m = parse("int h(void) { case 1: return 0; }\nint k(void) { return 1; }");
  cross_module = false;
  EXPECT_TRUE(has(m, "case without switch")) << m;
  for (const char *name : {"h", "k"}) {
    var_desc *f = var(name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->fi, nullptr) << name;
    bool func_name = false;
    for (var_desc *v = f->fi->saved_vars; v; v = v->next) func_name |= std::strcmp(v->identifier, "__func__") == 0;
    EXPECT_TRUE(func_name) << name;
  }
}

TEST_F(Func, FunctionsWithErrorsAreNotHandedOn) {
  parse("int f(void) { return undeclared_thing; }");
  EXPECT_FALSE(has(ic1(), "function f"));
}

TEST_F(Func, DebugTracesOfADefinition) {
  debug_mask = 1;
  ::testing::internal::CaptureStdout();
  parse("int f() { return 0; }");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(has(out, "Funktionsdefinition! f 0x")) << out;
  EXPECT_TRUE(has(out, "prototype converted to (void)\n")) << out;
}

}  // namespace
