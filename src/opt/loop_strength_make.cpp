// Strength reduction: the variables that take over the reduced ICs, with
// their values in the loop header and their steps next to the steps of the
// induction variable.
#include <cstdio>

#include "ic/scratch.h"
#include "machines/target.h"
#include "opt/av.h"
#include "opt/loop_strength.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace loop_detail {

flowgraph *block_of(const loop_facts &f, const IC *p) {
  for (flowgraph *b : f.blocks) {
    if (!b->start) continue;
    for (IC *q = b->start;; q = q->next) {
      if (q == p) return b;
      if (q == b->end) break;
    }
  }
  return nullptr;
}

namespace {

bool same_reduction(const reduction &a, const reduction &b) {
  if (a.iv != b.iv || a.factor_code != b.factor_code || a.pointer_code != b.pointer_code || a.offset_form != b.offset_form ||
      a.widening != b.widening)
    return false;
  if (a.widening) return a.typf == b.typf;
  if (a.factor_code && (!same_operand(&a.factor, &b.factor) || a.typf != b.typf || a.typf2 != b.typf2)) return false;
  return !a.pointer_code || (same_operand(&a.base, &b.base) && a.ptr_typf == b.ptr_typf && a.typf == b.typf);
}

// Computes iv_value * factor into a new temporary in the header (a copy of
// the product with the induction variable replaced); the temporary.
operand header_product(reducer &r, const reduction &d, const operand &iv_value, const IC *model) {
  operand t = variable_operand(new_temporary(plain_type(d.typf), nullptr));
  append_to_header(r.loop, make_ic(d.factor_code, plain_type(d.typf), d.typf2, iv_value, d.factor, t, model));
  return t;
}

// The scaled amount of one step: a constant when the step and the factor
// are constants, else a temporary computed in the header.
operand scaled_amount(reducer &r, const reduction &d, const IC *step, const IC *model) {
  const operand &a = is_variable(step->q1, d.iv->v) ? step->q2 : step->q1;
  if (!d.factor_code) return a;
  if (plain_constant(a) && plain_constant(d.factor)) {
    int64_t c = constant_value(a.val, step->typf);
    int64_t scaled = d.factor_code == IC_LSL ? int64_t(uint64_t(c) << constant_value(d.factor.val, d.typf2))
                                             : int64_t(uint64_t(c) * uint64_t(constant_value(d.factor.val, d.typf)));
    return constant_operand(scaled, d.typf);
  }
  return header_product(r, d, a, model);
}

bool adds(const IC *step) { return step->code == IC_ADD || step->code == IC_ADDI2P; }

// A pointer induction variable plus an invariant offset: the new pointer
// starts at the sum and takes every step of the induction variable as it is
// (pointer additions of fixed amounts commute, in every pointer kind).
var_desc *create_offset_pointer(reducer &r, const reduction &d, const IC *model) {
  var_desc *v = new_temporary(plain_type(d.ptr_typf), nullptr);
  operand vo = variable_operand(v);
  append_to_header(r.loop, make_ic(d.pointer_code, plain_type(d.typf), plain_type(d.ptr_typf), variable_operand(d.iv->v),
                                   d.base, vo, model));
  for (IC *s : d.iv->steps)
    insert_IC_into_block(block_of(r.facts, s), s, make_ic(s->code, s->typf, s->typf2, vo, s->q2, vo, model));
  return v;
}

// A counter whose values never wrap, converted to a wider type: the
// conversion is made once in the header and the wide value takes the same
// step.
var_desc *create_widened_counter(reducer &r, const reduction &d, const IC *model) {
  var_desc *v = new_temporary(plain_type(d.typf), nullptr);
  operand vo = variable_operand(v);
  append_to_header(r.loop, make_ic(IC_CONVERT, plain_type(d.typf), plain_type(d.iv->typf), variable_operand(d.iv->v), operand{},
                                   vo, model));
  IC *s = d.iv->step_ic;
  insert_IC_into_block(block_of(r.facts, s), s,
                       make_ic(IC_ADD, plain_type(d.typf), 0, vo, constant_operand(d.iv->step, d.typf), vo, model));
  return v;
}

// The new variable with its value in the header and its steps.
var_desc *create_reduced_variable(reducer &r, const reduction &d, const IC *model) {
  if (d.offset_form) return create_offset_pointer(r, d, model);
  if (d.widening) return create_widened_counter(r, d, model);
  int value_typf = d.pointer_code ? d.ptr_typf : d.typf;
  var_desc *v = new_temporary(plain_type(value_typf), nullptr);
  operand vo = variable_operand(v);
  operand iv_value = variable_operand(d.iv->v);
  operand offset = d.factor_code ? header_product(r, d, iv_value, model) : iv_value;
  if (d.pointer_code)
    append_to_header(r.loop, make_ic(d.pointer_code, plain_type(d.typf), plain_type(d.ptr_typf), d.base, offset, vo, model));
  else
    append_to_header(r.loop, make_move(plain_type(d.typf), offset, vo, model));
  for (IC *s : d.iv->steps) {
    operand amount = scaled_amount(r, d, s, model);
    IC *n;
    if (d.pointer_code) {
      // The pointer steps by the amount read as signed: an unsigned counter
      // counting down adds 2^n - d, which moves the pointer back by d (the
      // addition wraps in the index width), and a constant folded into the
      // address later must move it back as well.
      int step_typf = plain_type(d.typf) & ~Q_UNSIGNED;
      if (plain_constant(amount)) amount = constant_operand(constant_value(amount.val, d.typf), step_typf);
      bool up = adds(s) == (d.pointer_code == IC_ADDI2P);
      n = make_ic(up ? IC_ADDI2P : IC_SUBIFP, step_typf, plain_type(d.ptr_typf), vo, amount, vo, model);
    } else {
      n = make_ic(adds(s) ? IC_ADD : IC_SUB, plain_type(d.typf), 0, vo, amount, vo, model);
    }
    insert_IC_into_block(block_of(r.facts, s), s, n);
  }
  return v;
}

// p becomes a move from the variable that holds its value.
void replace_by_move(IC *p, var_desc *v) {
  int t = plain_type(value_type(p));
  p->code = IC_MOVE;
  p->typf = t;
  p->typf2 = 0;
  p->q1 = variable_operand(v);
  p->q2 = operand{};
  p->q2.val.vmax = type_bytes(t);
  add_use(p, v);
}

}  // namespace

void reduce(reducer &r, IC *p, const reduction &d) {
  if (tracing()) flow_detail::trace_ic("performing strength-reduction on IC:", p);
  var_desc *v = nullptr;
  for (const reduction &e : r.done)
    if (same_reduction(e, d)) v = e.var;
  if (v) {
    if (tracing()) std::printf("equivalent operation\n");
  } else {
    v = create_reduced_variable(r, d, p);
    reduction stored = d;
    stored.var = v;
    r.done.push_back(stored);
  }
  replace_by_move(p, v);
}

}  // namespace loop_detail
