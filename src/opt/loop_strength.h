// Shared by the strength-reduction files: what the reduction knows about
// the loop, the records of the reductions made, and the creation of the
// variables that replace the reduced ICs.
#pragma once
#include <vector>

#include "opt/loop_induction.h"

namespace loop_detail {

// The exact values of a counter in the loop (exact_counter_range).
struct counter_range {
  const induction_var *iv;
  int64_t lo, hi;
};

struct loop_facts {
  std::vector<flowgraph *> blocks;
  std::vector<flowgraph *> cyclic;   // blocks on a cycle inside the loop (an inner loop)
  const std::vector<induction_var> *ivs = nullptr;
  std::vector<counter_range> ranges;
};

// The loop block that holds p (nullptr: none).
flowgraph *block_of(const loop_facts &f, const IC *p);

// What a new variable holds: iv * factor (pointer_code 0), or
// base +- iv * factor (pointer_code add-int-to-pointer or
// sub-int-from-pointer; without factor_code: base +- iv), or, for a
// pointer induction variable (offset_form), iv +- base, or the counter
// converted to a wider type (widening, typf the wider type).
struct reduction {
  const induction_var *iv;
  bool offset_form;
  bool widening;
  int factor_code;        // IC_MUL, IC_LSL, or 0
  operand factor;
  int typf, typf2;        // of the product
  int pointer_code;
  operand base;
  int ptr_typf;
  var_desc *var;
};

struct reducer {
  const loop_range &loop;
  loop_facts &facts;
  std::vector<reduction> done;
  std::vector<const IC *> consumed;  // products that a reduced pointer addition took over
};

// p's value becomes the variable that d describes: an equal one made
// before in the loop ("equivalent operation"), or a new one with its value
// in the header and its steps; p becomes a move from it.
void reduce(reducer &r, IC *p, const reduction &d);

}  // namespace loop_detail
