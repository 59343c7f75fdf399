// Loop unrolling, shared by its two files: the requests that the analysis
// of each loop records and that are carried out once the definition tables
// are gone.
#pragma once
#include <cstdint>
#include <vector>

#include "opt/flow.h"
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

}  // namespace loop_detail
