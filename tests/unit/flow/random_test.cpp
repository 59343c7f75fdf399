// Random IC lists of labels, branches, comparisons and moves: jump
// optimization must keep the sequence of assignments on every executed path
// (an interpreter runs the list before and after on random inputs), leave a
// consistent graph and list, and be finished when it returns.
#include <map>
#include <random>

#include "flow_test.h"

using namespace flowtest;

namespace {

// A variable's position here is also its slot in the interpreter's state and in each input row,
// and it is found again by pointer. VARS must equal the number of entries.
var_desc *vars[] = {local_var("a", 0), local_var("b", 2), local_var("c", 4), local_var("s", 9, SC_STATIC, 1)};
constexpr int VARS = 4;

int var_index(const var_desc *v) {
  for (int i = 0; i < VARS; i++)
    if (vars[i] == v) return i;
  // Callers use the result as an array index without checking it, so the interpreted list may only
  // assign and read the variables of vars.
  return -1;
}

struct run_result {
  std::vector<std::pair<int, int64_t>> writes;   // (variable, value) in order
  bool finished = false;
  std::vector<int64_t> final_values;
};

int64_t value_of(const operand &o, const int64_t *state) {
  return (o.flags & OP_CONST) ? o.val.vmax : state[var_index(o.v)];
}

// cc holds only the sign of the last comparison: -1, 0 or 1. The default case covers the
// unconditional branch.
bool taken(int code, int64_t cc) {
  switch (code) {
    case IC_BEQ: return cc == 0;
    case IC_BNE: return cc != 0;
    case IC_BLT: return cc < 0;
    case IC_BGE: return cc >= 0;
    case IC_BLE: return cc <= 0;
    case IC_BGT: return cc > 0;
    default: return true;
  }
}

// Interprets the current global list without changing it, so the same function serves before and
// after the pass. Labels are mapped first because branches name a label number, not an
// instruction; at() throws if a branch names a label that is gone.
run_result run(const std::vector<int64_t> &inputs) {
  std::map<int, IC *> labels;
  for (IC *p = first_ic; p; p = p->next)
    if (p->code == IC_LABEL) labels[p->typf] = p;
  int64_t state[VARS];
  for (int i = 0; i < VARS; i++) state[i] = inputs[i];
  run_result r;
  int64_t cc = 0;
  IC *p = first_ic;
  // Random programs may loop forever. The write limit cuts loops that assign, at a point that does
  // not depend on how many jumps the pass removed; the step limit ends loops that assign nothing.
  for (int steps = 0; p && steps < 4000 && r.writes.size() < 50; steps++) {
    if (is_branch_code(p->code)) {
      p = taken(p->code, cc) ? labels.at(p->typf) : p->next;
      continue;
    }
    if (p->code == IC_COMPARE || p->code == IC_TEST) {
      int64_t d = value_of(p->q1, state) - (p->code == IC_COMPARE ? value_of(p->q2, state) : 0);
      // Example: a = -2 compared with 1 gives d = -3 and cc = -1, so blt, ble and bne are taken.
      cc = d < 0 ? -1 : d > 0;
    } else if (p->code == IC_MOVE || p->code == IC_ADD) {
      int64_t v = value_of(p->q1, state) + (p->code == IC_ADD ? value_of(p->q2, state) : 0);
      state[var_index(p->z.v)] = v;
      // A write is recorded even when the value stays the same, so dropping a move of a variable
      // to itself would count as a difference.
      r.writes.emplace_back(var_index(p->z.v), v);
    }
    p = p->next;
  }
  r.finished = !p;
  if (r.finished) r.final_values.assign(state, state + VARS);
  return r;
}

// All choices come from one seeded sequence, so adding or removing a pick() changes every program
// generated after it.
struct generator {
  std::mt19937 rng;
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  operand any_var() { return var_op(vars[pick(VARS)]); }
  operand small_const() { return const_op(pick(3)); }

  void statement() {
    switch (pick(3)) {
      case 0: move(small_const(), any_var()); break;
      case 1: op(IC_ADD, any_var(), small_const(), any_var()); break;
      default: move(any_var(), any_var()); break;
    }
  }

  // Labels are chosen for all segments before any code is emitted, so that a branch can go forward
  // as well as backward.
  void build() {
    int segments = 2 + pick(10);
    std::vector<int> names;
    std::vector<std::vector<int>> segment_labels(segments);
    for (int i = 0; i < segments; i++) {
      // Numbers stay unique: with at most 11 segments the first kind is 100 to 110 and the second
      // 200 to 210.
      if (pick(10) < 7) segment_labels[i].push_back(100 + i);
      if (pick(10) == 0) segment_labels[i].push_back(200 + i);   // two labels in a row
      for (int l : segment_labels[i]) names.push_back(l);
    }
    for (int i = 0; i < segments; i++) {
      for (size_t k = 0; k < segment_labels[i].size(); k++) {
        label(segment_labels[i][k]);
        // The register allocation can end up between two labels of one segment; the interpreter
        // steps over it.
        if (k == 0 && pick(4) == 0) simple(IC_ALLOCREG)->q1.reg = 1;
      }
      for (int n = pick(4); n > 0; n--) statement();
      if (names.empty()) continue;
      int target = names[pick(int(names.size()))];
      switch (pick(4)) {
        case 0: break;
        case 1: branch(IC_BRA, target); break;
        default:
          // The comparison directly precedes its branch, so the branch never depends on a
          // condition left by an earlier segment.
          if (pick(2)) compare(any_var(), small_const());
          else test(any_var());
          // Relies on the six conditional branch codes being consecutive, starting at IC_BEQ.
          branch(IC_BEQ + pick(6), target);
      }
    }
  }
};

// Every block's bounds lie in the list, every branch names its target's
// label, and the list links agree.
void check_consistency(flowgraph *graph) {
  // A failed ASSERT leaves only this function; the calling test carries on.
  for (IC *p = first_ic; p; p = p->next) ASSERT_TRUE(p->next ? p->next->prev == p : last_ic == p);
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    ASSERT_EQ(b->start == nullptr, b->end == nullptr);
    if (!b->branch_target) continue;
    ASSERT_TRUE(is_branch_code(b->end->code));
    ASSERT_EQ(b->branch_target->start->code, IC_LABEL);
    ASSERT_EQ(b->branch_target->start->typf, b->end->typf);
  }
  // Predecessors: the block before, then every block branching here.
  flowgraph *previous = nullptr;
  for (flowgraph *b = graph; b; previous = b, b = b->fallthrough) {
    // The order matters and duplicates stay: if block 1 ends in a branch to block 2, block 2 must
    // list block 1 twice, once as the block before and once as the branching one.
    std::vector<flowgraph *> expected;
    if (previous) expected.push_back(previous);
    for (flowgraph *p = graph; p; p = p->fallthrough)
      if (p->branch_target == b) expected.push_back(p);
    std::vector<flowgraph *> got;
    for (flowlist *e = b->predecessors; e; e = e->next) got.push_back(e->graph);
    ASSERT_EQ(got, expected) << "block " << b->index;
  }
}

class Random : public FlowTest {};

TEST_F(Random, JumpOptimizationKeepsEveryPath) {
  generator gen{std::mt19937(12345)};
  // Inputs have their own generator, so changes to program generation leave them as they are.
  std::mt19937 inputs_rng(777);
  for (int program = 0; program < 1500; program++) {
    reset();
    disable_mask = program % 5 == 0 ? 2 : 0;
    gen.build();
    std::string before = dump_list();
    std::vector<std::vector<int64_t>> inputs;
    std::vector<run_result> expected;
    for (int k = 0; k < 6; k++) {
      std::vector<int64_t> in;
      // The range -2 to 3 reaches below and above the constants 0 to 2, so comparisons can go
      // either way.
      for (int i = 0; i < VARS; i++) in.push_back(std::uniform_int_distribution<int>(-2, 3)(inputs_rng));
      inputs.push_back(in);
      // The expected results must be taken before the pass runs, since it rewrites the list in
      // place.
      expected.push_back(run(in));
    }
    flowgraph *graph = jump_optimization();
    check_consistency(graph);
    free_flowgraph(graph);
    std::string after = dump_list();
    for (size_t k = 0; k < inputs.size(); k++) {
      run_result got = run(inputs[k]);
      ASSERT_EQ(got.writes, expected[k].writes) << before << "---\n" << after;
      ASSERT_EQ(got.finished, expected[k].finished) << before << "---\n" << after;
      ASSERT_EQ(got.final_values, expected[k].final_values) << before << "---\n" << after;
    }
    free_flowgraph(jump_optimization());   // finished: a second run changes nothing
    ASSERT_EQ(dump_list(), after) << before;
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
  }
}

}  // namespace
