// The pass loop: the order of its steps in the trace, the counting of
// passes, the pass limit and its warning, and library-call insertion.
#include <cstdio>
#include <string>

#include "ic_fixture.h"
#include "opt/flow.h"
#include "opt/simplify.h"

namespace {

// Runs optimize() on a function f whose IC list each test builds by hand, then checks the trace,
// the warnings or the rewritten list. The pass limit, the flow state and the debug mask are
// globals, so SetUp, TearDown and traced() put them back and one test cannot influence the next.
class Driver : public IcFixture {
 protected:
  void SetUp() override {
    IcFixture::SetUp();
    // optimize() may lower the limit itself (one test sees 30 become 1), so it has to be restored
    // even for tests that never assign it.
    saved_passes = max_opt_passes;
    // An empty temporary file reports end of file at the first read.
    no_answers = std::tmpfile();
    flow_state.input = no_answers;  // print_flowgraph finds no answer
    function = global("f", type(T_FUNCTION, type(T_INT)));
  }
  void TearDown() override {
    max_opt_passes = saved_passes;
    // Reset before the file is closed, so that flow_state never holds a pointer to a closed
    // stream.
    flow_state = flow_state_t{};
    std::fclose(no_answers);
    release_call_target_lists();
    IcFixture::TearDown();
  }
  // Returns only what optimize() printed; the rewritten IC list stays in place, so a test can
  // still call dump_list() afterwards.
  std::string traced(int64_t mask) {
    debug_mask = 1024;
    ::testing::internal::CaptureStdout();
    optimize(mask, function);
    debug_mask = 0;
    return ::testing::internal::GetCapturedStdout();
  }
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  static int count(const std::string &s, const std::string &what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
    return n;
  }
  // Positions of the texts in order; -1 where one is missing or out of order.
  static bool in_order(const std::string &s, std::initializer_list<const char *> texts) {
    size_t at = 0;
    for (const char *t : texts) {
      size_t p = s.find(t, at);
      if (p == std::string::npos) return false;
      // Stepping past only the first character lets the newline that ends one text also serve as
      // the newline that starts the next.
      at = p + 1;
    }
    return true;
  }
  var_desc *function = nullptr;
  int64_t saved_passes = 30;
  FILE *no_answers = nullptr;
};

// Only the return survives: y = 1 is deleted as dead, and x = x + 0 first becomes the plain
// assignment x = x, which has no effect and goes as well.
TEST_F(Driver, OnePassTracesItsStepsInOrder) {
  var_desc *x = local("x"), *y = local("y");
  move(c(1), var(y));                         // dead
  ic(IC_ADD, T_INT, var(x), c(0), var(x));    // an identity
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = traced(OPT_ON | OPT_DEADCODE | OPT_REGS);
  EXPECT_TRUE(in_order(out, {"\nOptimizing function f\n", "\noptimizer (function f) pass 1\n",
                             "numerating variables loop1\n", "searching for peephole optimizations\n",
                             "operation converted to simple assignment:\n", "jump_optimization() pass\n",
                             "creating alias info\n", "analysing active variables\n",
                             "searching for dead assignments\n", "dead assignment deleted:\n",
                             "dead_assignments returned 1\n", "insert_libcalls\n", "inline_size="}))
      << out;
  // x is read once: loading it into a register would cost more than it saves.
  EXPECT_EQ(dump_list(), "\tset-return int 0+0(FP)(x)\n");
}

TEST_F(Driver, WithoutGlobalOptimizationOnePassRunsAndTheLimitStaysOne) {
  // Set explicitly, so that the 1 found at the end must come from optimize().
  max_opt_passes = 30;
  var_desc *x = local("x");
  ic(IC_ADD, T_INT, var(x), c(0), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = traced(OPT_ON | OPT_DEADCODE);
  EXPECT_EQ(count(out, "\noptimizer (function f) pass "), 1) << out;
  EXPECT_EQ(max_opt_passes, 1);
}

TEST_F(Driver, ChangesAtThePassLimitWarnOnce) {
  // The identity x + 0 is a change made in the only pass allowed, which is what triggers the
  // warning.
  max_opt_passes = 1;
  var_desc *x = local("x");
  ic(IC_ADD, T_INT, var(x), c(0), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  ::testing::internal::CaptureStderr();
  optimize(OPT_ON | OPT_GLOBAL, function);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "warning 172"), 1) << err;
  EXPECT_NE(err.find("would need more than 1 optimizer passes"), std::string::npos) << err;
}

TEST_F(Driver, ALibraryCallConversionDoesNotUseUpAPass) {
  max_opt_passes = 2;
  var_desc *x = local("x"), *y = local("y");
  ic(IC_MUL, T_INT, var(x), var(y), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = traced(OPT_ON | OPT_GLOBAL);
  // The pass that converts the multiply is not counted, so the following pass carries the number 1
  // again.
  EXPECT_EQ(count(out, "\noptimizer (function f) pass 1\n"), 2) << out;
  EXPECT_EQ(count(out, "converting IC to libcall:\n"), 1) << out;
  std::string d = dump_list();
  EXPECT_NE(d.find("\tcall function 0+___mulint16(__mulint16) size=0 => __mulint16\n"), std::string::npos) << d;
  EXPECT_NE(d.find("\tget-return int ->0+0(FP)(x)\n"), std::string::npos) << d;
  EXPECT_EQ(d.find("\tmul "), std::string::npos) << d;
}

TEST_F(Driver, AComparisonInALibraryTypeComparesTheResultWithZero) {
  var_desc *a = local("a", T_LLONG), *b = local("b", T_LLONG);
  ic(IC_COMPARE, T_LLONG, var(a), var(b), none());
  branch(IC_BLT, 3);
  ic(IC_SETRETURN, T_INT, c(1), none(), none());
  label(3);
  ic(IC_SETRETURN, T_INT, c(0), none(), none());
  optimize(OPT_ON, function);
  std::string d = dump_list();
  size_t call = d.find("\tcall function");
  size_t compare = d.find("\tcompare int ");
  // Both positions must be real before they are compared: npos is the largest size_t, so a missing
  // compare would let EXPECT_LT succeed.
  ASSERT_NE(call, std::string::npos) << d;
  ASSERT_NE(compare, std::string::npos) << d;
  EXPECT_LT(call, compare);
  // Searching from the compare onwards ties the zero operand and the unchanged blt to this
  // comparison and not to an earlier IC.
  EXPECT_NE(d.find(",#I0\n\tblt L3\n", compare), std::string::npos) << d;
}

TEST_F(Driver, TheFinalStageLoadsRegisterParametersOnce) {
  type_desc *ft = type(T_FUNCTION, type(T_INT));
  freetyp(function->vtyp);  // the fixture frees the type the function has at the end
  function->vtyp = ft;
  var_desc *a = add_var("a", type(T_INT), SC_AUTO | ADD_VAR_PARAMETER | ADD_VAR_REG_PARAMETER | ADD_VAR_ASSIGNED, nullptr);
  a->reg = -1;  // arrives in the accumulator
  var_desc *x = local("x"), *y = local("y");
  ic(IC_MUL, T_INT, var(a), var(y), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  // Leaves room for several passes, where a load inserted once per pass would show up as a second
  // move.
  max_opt_passes = 30;
  optimize(OPT_ON | OPT_GLOBAL | OPT_REGS | OPT_DEADCODE, function);
  std::string d = dump_list();
  // One move from the accumulator, straight into the register the global
  // allocation gave the parameter.
  EXPECT_EQ(count(d, "\tmove int a->"), 1) << d;
  // If the allocreg line is missing, find gives npos and the check fails; the count above already
  // guarantees the move.
  EXPECT_LT(d.find("\tallocreg strange a\n"), d.find("\tmove int a->")) << d;
}

TEST_F(Driver, DirectCallsGetTheirCalleeAsTarget) {
  var_desc *g = global("g", type(T_FUNCTION, type(T_INT)));
  ic(IC_CALL, T_FUNCTION, var(g), none(), none());
  optimize(OPT_ON, function);
  // Stops the test here if no target was recorded, because the next line reads element 0 of the
  // list.
  ASSERT_EQ(first_ic->call_cnt, 1);
  EXPECT_EQ(first_ic->call_list[0].v, g);
}

}  // namespace
