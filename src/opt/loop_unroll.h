// Loop unrolling, shared by its two files: the requests that the analysis
// of each loop records and that are carried out once the definition tables
// are gone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "opt/flow.h"
#include "opt/loop.h"
#include "supp/ic.h"

namespace loop_detail {

// Flags of an unroll request.
constexpr int UR_COMPLETE = 1;      // the loop is replaced by `count` copies of its body
constexpr int UR_PARTIAL = 2;       // `count` mod `factor` copies, then a loop of `factor` copies
constexpr int UR_NONCONSTANT = 4;   // count known only at run time: dispatch on it
constexpr int UR_END_VARIABLE = 16; // the exit test compares with a loop-invariant variable
constexpr int UR_SWAPPED = 32;      // the induction variable is the second operand of the test
constexpr int UR_UNSIGNED = 64;     // the exit test compares unsigned

// One loop to unroll: the blocks from head to last (closed by a comparison
// and the conditional branch back to the head), entered through header.
struct unroll_request {
  flowgraph *header, *head, *last;
  int flags;
  int64_t count;    // iterations of the body (constant counts)
  int64_t factor;   // body copies in the unrolled loop
  int64_t step;     // added to the induction variable per iteration
  // Non-constant counts: the counter, and the variable the exit test reads
  // (the counter or a copy of it made in each iteration).
  operand counter;
  const var_desc *tested;
  // Reversal of a counter-only loop: the counter runs from `count` down to
  // zero and gets `final` (in type word `typf`) when the loop ends.
  bool reverse;
  int64_t final;
  int typf;
  // Partial unrolling of a counter-only loop: the copies in the loop leave
  // out the step and the remaining step adds `factor` steps at once.
  bool scale_step;
};

struct unroll_state_t {
  std::vector<unroll_request> requests;
};
extern unroll_state_t unroll_state;

// The comparison that closes the loop (the IC before its final branch); an
// internal error when the loop does not end with a comparison and a
// conditional branch back to its head.
IC *closing_compare(const unroll_request &r);

// ---- the shape of a countable loop (loop_unroll_shape.cpp) ------------------------------
using wide_int = __int128;

// The ICs from the head's first to the last block's last, with the position
// of the block (0: the head) each lies in and the block of every label.
struct loop_body {
  std::vector<IC *> ics;
  std::vector<int> block_of;
  std::unordered_map<int, int> label_block;
};

struct branch_census {
  int backward = 0;    // branches to a label of their own or an earlier block
  bool exits = false;  // a branch leaves the loop
};

struct exit_test {
  IC *compare = nullptr, *branch = nullptr;
  operand var{}, end{};   // the counting variable and the end value
  int cond = 0;           // branch back to the head: "var cond end"
  int typf = 0;           // type of the comparison
  bool swapped = false;   // the variable is the comparison's second operand
  bool end_constant = false;
};

// The counter behind the variable x that the exit test reads: x itself when
// its only change in the loop is a step, or the variable i of "x = i + c"
// followed in the same block by "i = x" when those are the only changes of
// both (what common subexpressions make of "a[i] = i + 1; i++").
struct counter_info {
  operand counter{};     // the variable stepped once per iteration
  IC *step = nullptr;    // the addition of the constant
  IC *copy = nullptr;    // i = x, when the test reads the copy
};

void collect_body(const loop_range &loop, loop_body &body);
branch_census count_branches(const loop_body &body);
// Copying the body needs every IC to be copyable: no addressing modes yet and
// the arguments of each call inside the loop.
bool copyable(const loop_body &body);
size_t position(const loop_body &body, const IC *p);
// The exit test closed by `branch` and the counter it reads; false when the
// loop is no candidate.
bool read_exit_test(const loop_body &body, IC *branch, exit_test &t, counter_info &counter);
// Every path through the loop passes the step, once, before the exit test.
bool always_reached(const loop_body &body, const IC *step, const IC *compare);
// The loop uses the counter only to count (traces every use).
bool counter_only(const loop_body &body, const exit_test &t, const counter_info &c);
// The amount a step adds, read as a signed number of its width.
wide_int step_value(const IC *p);

}  // namespace loop_detail
