// Flow graphs and jump optimization of functions compiled from C: the
// optimizer's pass hook runs jump optimization on each function's list.
#include <gtest/gtest.h>

#include <string>

#include "../common/front_end_test.h"
#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "supp/ic.h"

namespace {

std::string dump_current() {
  FILE *f = std::tmpfile();
  print_ic_list(f, first_ic);
  std::string s = read_all(f);
  std::fclose(f);
  return s;
}

// What the pass hook saw of the last function.
struct observed {
  // The pass hook returns nothing, so it hands its results to the tests through a global of this
  // type. Each compiled function overwrites the previous one's values.
  std::string before, after, trace;
  int blocks = 0;
  bool loop_edge = false;   // a branch back to an earlier or the same block
};
observed seen;

// The list is dumped before and after the pass, and tracing is on only around the pass itself, so
// the captured output holds nothing of the dumps. Blocks are counted before the graph is freed.
void run_jump_optimization(int64_t, var_desc *) {
  seen.before = dump_current();
  debug_mask = 1024;
  flow_state.print_skip = 1000000;
  ::testing::internal::CaptureStdout();
  flowgraph *graph = jump_optimization();
  seen.trace = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  seen.blocks = 0;
  seen.loop_edge = false;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    seen.blocks++;
    if (b->branch_target && b->branch_target->index <= b->index) seen.loop_edge = true;
  }
  free_flowgraph(graph);
  seen.after = dump_current();
}

class FlowSource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }
  void SetUp() override {
    reset_function_compilation();
    // Compiling a function reaches the pass through this pointer. TearDown clears it, so later
    // tests in the same program do not run this hook.
    opt_hook.pass_loop = run_jump_optimization;
    flow_state = flow_state_t{};
    seen = observed{};
  }
  void TearDown() override {
    opt_hook.pass_loop = nullptr;
    reset_symbols();
    optflags = 0;
    raus_hook.exit_run = nullptr;
    flow_state = flow_state_t{};
    diag_reset();
  }
  // Returns the messages printed to stderr; an empty string means the source compiled without any.
  // The hook has filled seen by the time this returns.
  std::string compile(const std::string &source) {
    optflags = OPT_ON;
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    // The parser expects the first token to be read already.
    next_token();
    enter_file_scope();
    parse_external_declarations();
    pp_release_unit();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(FlowSource, LoopHasABackEdge) {
  EXPECT_EQ(compile("int f(int a) { int s = 0; while (a) { s += a; a--; } return s; }"), "");
  EXPECT_TRUE(seen.loop_edge) << seen.after;
  EXPECT_GE(seen.blocks, 2) << seen.after;
}

// "if (a) goto one;" is a branch around a bra: one inverted branch remains.
TEST_F(FlowSource, GotoAroundABranchBecomesOneBranch) {
  // The assignment a = 3 must survive, because it runs when a is 0: f(0) returns 3, while f(5)
  // skips it and returns 5.
  EXPECT_EQ(compile("int f(int a) { if (a) goto one; a = 3; one: goto two; two: return a; }"), "");
  EXPECT_NE(seen.before.find("\tbra "), std::string::npos) << seen.before;
  EXPECT_EQ(seen.after.find("\tbra "), std::string::npos) << seen.after;
  EXPECT_NE(seen.after.find("\tbne L"), std::string::npos) << seen.after;
  EXPECT_NE(seen.after.find("#I3"), std::string::npos) << seen.after;
  EXPECT_NE(seen.trace.find("changing bcc l"), std::string::npos) << seen.trace;
}

TEST_F(FlowSource, EqualAssignmentsOnBothArmsMeetOnce) {
  // Only the last assignment is equal in both arms. The values 2 and 3 for a differ and have to
  // stay in their arms, while g = 5 moves behind the point where they meet.
  EXPECT_EQ(compile("int g; int f(int a) { if (a > 1) { a = 2; g = 5; } else { a = 3; g = 5; } return a; }"), "");
  size_t first = seen.after.find("#I5");
  // This has to stop the test on failure: npos + 1 wraps to 0, and the next search would start
  // from the beginning.
  ASSERT_NE(first, std::string::npos) << seen.after;
  EXPECT_EQ(seen.after.find("#I5", first + 1), std::string::npos) << seen.before << "---\n" << seen.after;
  EXPECT_NE(seen.trace.find("moving instruction from preceding blocks to successor:"), std::string::npos)
      << seen.trace;
}

}  // namespace
