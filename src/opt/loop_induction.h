// Shared by the induction-variable files (loop_induction.cpp, loop_strength.cpp,
// loop_shorten.cpp): the walk over a loop's blocks and ICs, the invariance
// test of operands, constants, and the creation of ICs and temporaries.
#pragma once
#include <cstdint>
#include <vector>

#include "opt/loop.h"
#include "supp/ic.h"

namespace loop_detail {

// The blocks of the loop from head to last, in fallthrough order.
std::vector<flowgraph *> loop_blocks(const loop_range &loop);

// Calls f(block, ic) for every IC of the blocks in order.
template <class F>
void for_each_ic(const std::vector<flowgraph *> &blocks, F f) {
  for (flowgraph *b : blocks) {
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      f(b, p);
      if (p == b->end) break;
    }
  }
}

// The blocks that a branch inside the loop reaches backwards (other than
// the head): those of inner loops, which may run many times per iteration.
std::vector<flowgraph *> cyclic_blocks(const std::vector<flowgraph *> &blocks);

bool in_list(const std::vector<flowgraph *> &l, const flowgraph *b);

// Whether p's change list names v itself, or p writes v directly.
bool changes_variable(const IC *p, const var_desc *v);
// A plain variable that no IC of the loop changes and that is not volatile.
bool invariant_variable(const std::vector<flowgraph *> &blocks, const var_desc *v);
// A constant, or an invariant plain variable.
bool invariant_operand(const std::vector<flowgraph *> &blocks, const operand &o);
bool plain_constant(const operand &o);
// The plain variable v itself at offset 0.
bool is_variable(const operand &o, const var_desc *v);

// The value of a constant operand read in the type word typf.
int64_t constant_value(const const_record &c, int typf);
operand constant_operand(int64_t value, int typf);
operand variable_operand(var_desc *v);
// Appends v to p's use list (when alias information exists).
void add_use(IC *p, var_desc *v);

// A new IC with the operands given and no data-flow numbers; its change
// and use lists name z's and the sources' variables (when alias information
// exists), so that later steps of the pass see what it writes and reads.
IC *make_ic(int code, int typf, int typf2, const operand &q1, const operand &q2, const operand &z, const IC *model);
IC *make_move(int typf, const operand &q1, const operand &z, const IC *model);
// The last IC of a block, or the IC before the block when it is empty.
IC *block_tail(flowgraph *block);
// Appends p at the end of the loop header (before its fallthrough into the head).
void append_to_header(const loop_range &loop, IC *p);
// Type word without qualifiers (for new variables and ICs).
int plain_type(int t);
// The size in bytes of a type word's type.
int64_t type_bytes(int typf);

// Whether p reads v (an operand, a dereference through it, its use list).
bool reads_variable(const IC *p, const var_desc *v);
// Drops the steps of an induction variable that nothing but its own steps
// reads anywhere in the function; true when it did.
bool remove_unread_induction(const induction_var &iv);

// Value type of an IC (the pointer type for pointer arithmetic).
int value_type(const IC *p);

// The exact range of values a counter takes in the loop and when it leaves
// it, for loops of the simple shape described in loop_shorten.cpp (the
// counter compared with a constant by the closing branch, a constant start
// and step); false when the values are not known.  Needs the reaching
// definitions of the loop as it is.
bool exact_counter_range(const loop_range &loop, const induction_var &iv, int64_t *lo, int64_t *hi);
// Whether an integer type word holds the value.
bool value_fits(int typf, int64_t v);

// Records for loop_shorten.cpp the induction variables of the loop that a
// narrower type can hold (with range-opt), before strength reduction
// changes the loop.
void find_shortenings(flowgraph *graph, const loop_range &loop, const std::vector<induction_var> &ivs);

}  // namespace loop_detail
