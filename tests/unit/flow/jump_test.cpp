// Jump optimization: every rewrite and its guard, checked on the list after
// the optimization (against the dump of the expected list) and on the trace.
#include <functional>

#include "flow_test.h"

using namespace flowtest;

namespace {

// The storage classes matter to the hoisting guards: a and b are automatic, g is extern at nesting
// 0, and s is static but declared inside a function.
var_desc *a = local_var("a", 0);
var_desc *b = local_var("b", 2);
var_desc *g = local_var("g", 0, SC_EXTERN, 0);
var_desc *s = local_var("s", 7, SC_STATIC, 1);

// Describes the object that p points to, not p itself. The volatile qualifier sits in dtyp, the
// type of the dereferenced object.
operand volatile_deref(var_desc *p) {
  operand o = var_op(p);
  o.flags |= DREFOBJ;
  o.dtyp = T_INT | Q_VOLATILE;
  return o;
}

// The input and expected lists are builders rather than finished lists, because linking goes
// through the global list pointers and so must happen when the case runs.
struct Case {
  const char *name;
  std::function<void()> input;
  std::function<void()> expected;
  // Each text is searched for on its own in the whole trace, so their order is not checked.
  std::vector<const char *> traces;   // lines that the trace must contain
  uint32_t pass_changes;              // expected bit 1 of the pass change word
  int64_t disable = 0;
};

// Runs jump optimization with the trace on; the flow-graph prints are
// skipped by the answer given to the first question.
std::string optimize_traced(FILE *answers) {
  flow_state.input = answers;
  // The trace is on only around the optimization, so the later dumps add nothing to the captured
  // text.
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  flowgraph *graph = jump_optimization();
  debug_mask = 0;
  // This releases the graph but not the ICs, which the caller still dumps and frees.
  free_flowgraph(graph);
  return ::testing::internal::GetCapturedStdout();
}

// The caller closes the file, and only after the optimization has finished reading from it.
FILE *answer_file(const char *text) {
  FILE *f = std::tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  return f;
}

// The builders append to the global list, so the optimized list is set aside while the expected
// one is built, dumped and freed, then put back. Comparing dumps makes the result independent of
// IC addresses.
std::string expected_dump(const std::function<void()> &build) {
  IC *saved_first = first_ic, *saved_last = last_ic;
  first_ic = last_ic = nullptr;
  build();
  std::string d = dump_list();
  free_IC(first_ic);
  first_ic = saved_first;
  last_ic = saved_last;
  return d;
}

// In this table the change bit is expected where a dead block is deleted or an instruction is
// moved. It is 0 where only branches, labels or comparisons are removed or a branch is inverted.
const Case cases[] = {
    {"dead block after bra",
     [] {
       // Removing the dead move brings the bra directly before label 2. The bra then goes as well,
       // and the label, no longer referenced, disappears with it.
       branch(IC_BRA, 2);
       move(const_op(1), var_op(a));
       label(2);
       move(const_op(2), var_op(b));
     },
     [] { move(const_op(2), var_op(b)); },
     {"deleting dead block 2", "branch to following label deleted:"},
     1},
    {"branch to next with its comparison",
     [] {
       // Both outcomes of the beq lead to label 1, so nothing uses the comparison result once the
       // branch is gone.
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       label(1);
       move(const_op(2), var_op(b));
     },
     [] { move(const_op(2), var_op(b)); },
     {"branch to following label deleted:", "\tbeq L1", "preceding comparison also deleted:"},
     0},
    {"volatile comparison stays",
     [] {
       // The branch is just as useless here, but reading a volatile object is an effect in itself,
       // so the test has to remain.
       test(volatile_deref(a));
       branch(IC_BNE, 1);
       label(1);
       move(const_op(2), var_op(b));
     },
     [] {
       test(volatile_deref(a));
       move(const_op(2), var_op(b));
     },
     {"branch to following label deleted:"},
     0},
    {"bcc over bra inverted",
     [] {
       // With a equal to 0 the beq skips the bra and runs the code at label 1. The inverted bne
       // falls through into that same code, and otherwise goes straight to label 2.
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       branch(IC_BRA, 2);
       label(1);
       move(const_op(1), var_op(b));
       label(2);
       move(const_op(2), var_op(b));
     },
     [] {
       compare(var_op(a), const_op(0));
       branch(IC_BNE, 2);
       move(const_op(1), var_op(b));
       label(2);
       move(const_op(2), var_op(b));
     },
     {"changing bcc l1;bra l2;l1 to b!cc l2", "branch to following label deleted:"},
     0},
    {"branch chain bypassed",
     [] {
       // The beq is sent past the bra at label 1 directly to label 2. Nothing enters the block at
       // label 1 any more, so it is deleted, which puts the bra to label 3 right before its
       // target, and it goes too.
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(1), var_op(b));
       branch(IC_BRA, 3);
       label(1);
       branch(IC_BRA, 2);
       label(3);
       move(const_op(3), var_op(b));
       label(2);
       move(const_op(2), var_op(a));
     },
     [] {
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 2);
       move(const_op(1), var_op(b));
       move(const_op(3), var_op(b));
       label(2);
       move(const_op(2), var_op(a));
     },
     {"branch bypassed to L2:", "\tbeq L2", "deleting dead block"},
     1},
    {"identical tails merged into the successor",
     [] {
       // Both ways into label 2 finish with the move of 5 to b, the bra of the first path not
       // counting. One copy is placed after the label, while the differing moves of 7 and 8 to a
       // stay where they are.
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(7), var_op(a));
       move(const_op(5), var_op(b));
       branch(IC_BRA, 2);
       label(1);
       move(const_op(8), var_op(a));
       move(const_op(5), var_op(b));
       label(2);
       move(const_op(6), var_op(s));
     },
     [] {
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(7), var_op(a));
       branch(IC_BRA, 2);
       label(1);
       move(const_op(8), var_op(a));
       label(2);
       move(const_op(5), var_op(b));
       move(const_op(6), var_op(s));
     },
     {"moving instruction from preceding blocks to successor:"},
     1},
    {"different tails stay",
     [] {
       // The constants match but the targets are a and b, and the whole instruction must be the
       // same for a merge.
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(5), var_op(a));
       branch(IC_BRA, 2);
       label(1);
       move(const_op(5), var_op(b));
       label(2);
       move(const_op(6), var_op(s));
     },
     [] {
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(5), var_op(a));
       branch(IC_BRA, 2);
       label(1);
       move(const_op(5), var_op(b));
       label(2);
       move(const_op(6), var_op(s));
     },
     {},
     0},
    {"identical heads hoisted before the comparison",
     [] {
       // The copy must go before the comparison, because the beq depends on the result of the IC
       // just ahead of it. That is allowed since writing b does not change a.
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(5), var_op(b));
       move(const_op(1), var_op(a));
       branch(IC_BRA, 2);
       label(1);
       move(const_op(5), var_op(b));
       move(const_op(2), var_op(a));
       label(2);
       move(const_op(6), var_op(s));
     },
     [] {
       move(const_op(5), var_op(b));
       compare(var_op(a), const_op(0));
       branch(IC_BEQ, 1);
       move(const_op(1), var_op(a));
       branch(IC_BRA, 2);
       label(1);
       move(const_op(2), var_op(a));
       label(2);
       move(const_op(6), var_op(s));
     },
     {"moving instruction from following blocks to predecessor:"},
     1},
};

// Hoisting guards: the same shape each time, with the common head and the
// comparison varied.
void hoist_shape(operand compared, operand head_target, bool second_entry) {
  compare(compared, const_op(0));
  branch(IC_BEQ, 1);
  move(const_op(5), head_target);
  move(const_op(1), var_op(a));
  branch(IC_BRA, 2);
  // Label 3 falls through into label 1, giving that block a predecessor besides the beq. Hoisting
  // its head would lose the write on this path.
  if (second_entry) {
    label(3);
    move(const_op(9), var_op(a));
  }
  label(1);
  move(const_op(5), head_target);
  move(const_op(2), var_op(a));
  label(2);
  move(const_op(6), var_op(s));
  // This branch keeps label 3 referenced and reachable. Without it the extra entry would be
  // removed as dead code and the guard would not be exercised.
  if (second_entry) {
    test(var_op(b));
    branch(IC_BNE, 3);
  }
}

class Jump : public FlowTest {};

TEST_F(Jump, Rewrites) {
  for (const Case &c : cases) {
    reset();
    disable_mask = c.disable;
    c.input();
    // A large negative answer makes print_flowgraph skip that many later calls silently, so one
    // line serves the whole run.
    FILE *answers = answer_file("-100000\n");
    std::string trace = optimize_traced(answers);
    std::fclose(answers);
    EXPECT_EQ(dump_list(), expected_dump(c.expected)) << c.name << "\n" << trace;
    for (const char *t : c.traces) EXPECT_NE(trace.find(t), std::string::npos) << c.name << ": " << t << "\n" << trace;
    EXPECT_EQ(opt_state.pass_changes & 1, c.pass_changes) << c.name;
    size_t pass = trace.find("jump_optimization() pass\nprint_flowgraph()\n");
    EXPECT_NE(pass, std::string::npos) << c.name;
    // The pass line takes 25 characters, so offset 40 lies beyond the start of the first
    // print_flowgraph() text and the search can find only a later one.
    EXPECT_EQ(trace.find("print_flowgraph()", pass + 40), std::string::npos) << c.name;  // skipped later
    free_IC(first_ic);
  }
  first_ic = last_ic = nullptr;
}

// A hoisted write runs before the comparison, so it must not be able to alter the compared value.
// If b were both target and compared, the test would see 5 instead of the old b. A write through a
// pointer could likewise reach the extern g.
TEST_F(Jump, HoistingGuards) {
  struct Guard {
    const char *name;
    operand compared, head_target;
    bool second_entry;
    int64_t disable;
    bool hoisted;
  } guards[] = {
      {"local target, local compared", var_op(a), var_op(b), false, 0, true},
      {"switched off", var_op(a), var_op(b), false, 2, false},
      {"target is compared", var_op(b), var_op(b), false, 0, false},
      {"static target, extern compared", var_op(g), var_op(s), false, 0, false},
      {"static target, local compared", var_op(a), var_op(s), false, 0, true},
      {"write through pointer, extern compared", var_op(g), volatile_deref(b), false, 0, false},
      {"successor entered from elsewhere", var_op(a), var_op(b), true, 0, false},
  };
  for (const Guard &c : guards) {
    reset();
    disable_mask = c.disable;
    hoist_shape(c.compared, c.head_target, c.second_entry);
    flowgraph *graph = jump_optimization();
    free_flowgraph(graph);
    // The shape starts with a comparison, so a move at the head of the list shows that hoisting
    // took place.
    bool moved = first_ic->code == IC_MOVE;
    EXPECT_EQ(moved, c.hoisted) << c.name << "\n" << dump_list();
    free_IC(first_ic);
  }
  first_ic = last_ic = nullptr;
}

// The entry block is also entered by the call: identical tails of two loop
// back edges must not move into it.
TEST_F(Jump, EntryBlockTakesNoTail) {
  // Both back edges end with the move of 5 to b and are the only branches to label 1. Moving it
  // there would also set b on the first entry, before any iteration has run.
  label(1);
  move(const_op(1), var_op(a));
  compare(var_op(a), const_op(0));
  branch(IC_BEQ, 2);
  move(const_op(7), var_op(a));
  move(const_op(5), var_op(b));
  branch(IC_BRA, 1);
  label(2);
  move(const_op(8), var_op(a));
  move(const_op(5), var_op(b));
  branch(IC_BRA, 1);
  std::string before = dump_list();
  free_flowgraph(jump_optimization());
  EXPECT_EQ(dump_list(), before);
}

// Labels 1 and 2 only branch to each other, so following the chain never arrives at a real
// instruction. The call has to return all the same, and a bra must remain to keep the endless
// loop.
TEST_F(Jump, BranchCycleEnds) {
  compare(var_op(a), const_op(0));
  branch(IC_BEQ, 1);
  label(2);
  branch(IC_BRA, 1);
  label(1);
  branch(IC_BRA, 2);
  free_flowgraph(jump_optimization());
  std::string d = dump_list();
  EXPECT_NE(d.find("bra L"), std::string::npos) << d;
}

// This runs on the bare list without a flow graph. No branch names any of the three labels, so
// only the two moves are left.
TEST_F(Jump, MergeUnreferencedLabelsAfterThePasses) {
  label(1);
  label(2);
  move(const_op(1), var_op(a));
  label(3);
  move(const_op(2), var_op(a));
  merge_unreferenced_labels();
  EXPECT_EQ(dump_list(), expected_dump([] {
              move(const_op(1), var_op(a));
              move(const_op(2), var_op(a));
            }));
}

}  // namespace
