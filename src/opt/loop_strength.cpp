// Strength reduction: a multiplication of a basic induction variable by a
// loop-invariant factor (a "mul", or an "lsl" by a constant), and the
// pointer addition that indexes with such a product or with the induction
// variable itself, become a new variable.  The new variable gets its value
// in the loop header and is stepped, right after every step of the
// induction variable, by the step scaled by the factor; the reduced IC
// becomes a move from it.  A pointer induction variable plus an invariant
// offset likewise becomes a pointer that takes the same steps.
//
// Integer arithmetic wraps alike in the induction variable, the product and
// the stepped variable (all in the same width), so the stepped value equals
// the product at every point of the loop.  For pointers that holds only
// where the pointer addition itself wraps in the width of the index: near
// pointers (16 bits), far pointers (the low word; objects do not cross a
// bank) with an index of two bytes or more, and huge pointers only with a
// 32-bit index (a 16-bit index is widened with its sign before it reaches
// the bank, which a stepped pointer would not repeat after a wrap).
#include <cstdio>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop_strength.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace loop_detail {

namespace {

// ---- the shapes that are reduced --------------------------------------------------

// iv * factor: a "mul" by an invariant, or an "lsl" by a constant count.
struct product {
  const induction_var *iv = nullptr;
  const operand *factor = nullptr;   // the invariant operand of the IC
};

const counter_range *range_of(const loop_facts &f, const induction_var *iv) {
  for (const counter_range &r : f.ranges)
    if (r.iv == iv) return &r;
  return nullptr;
}


// An integer induction variable whose steps all run at most once per
// iteration (none inside an inner loop).
bool steps_once(const loop_facts &f, const induction_var &iv) {
  for (IC *s : iv.steps)
    if (in_list(f.cyclic, block_of(f, s))) return false;
  return true;
}

bool usable_iv(const loop_facts &f, const induction_var &iv) {
  return is_integer_code(type_code_of(iv.typf)) && steps_once(f, iv);
}

// A pointer induction variable (stepped by pointer additions).
const induction_var *pointer_iv_of(const loop_facts &f, const operand &o) {
  if (!is_plain_var(o) || o.val.vmax != 0) return nullptr;
  for (const induction_var &iv : *f.ivs)
    if (iv.v == o.v) return is_pointer_code(type_code_of(iv.typf)) && steps_once(f, iv) ? &iv : nullptr;
  return nullptr;
}

const induction_var *iv_of(const loop_facts &f, const operand &o) {
  if (!is_plain_var(o) || o.val.vmax != 0) return nullptr;
  for (const induction_var &iv : *f.ivs)
    if (iv.v == o.v) return usable_iv(f, iv) ? &iv : nullptr;
  return nullptr;
}

bool same_width(int a, int b) { return type_bytes(a) == type_bytes(b); }

product product_form(const loop_facts &f, const IC *p) {
  product r;
  if (ic_is_volatile(p) || !is_integer_code(type_code_of(p->typf)) || !is_plain_var(p->z)) return r;
  if (p->code == IC_MUL) {
    const induction_var *a = iv_of(f, p->q1), *b = iv_of(f, p->q2);
    if (a && same_width(a->typf, p->typf) && invariant_operand(f.blocks, p->q2) && !iv_of(f, p->q2)) {
      r.iv = a;
      r.factor = &p->q2;
    } else if (b && same_width(b->typf, p->typf) && invariant_operand(f.blocks, p->q1) && !iv_of(f, p->q1)) {
      r.iv = b;
      r.factor = &p->q1;
    }
    return r;
  }
  if (p->code == IC_LSL && plain_constant(p->q2)) {
    const induction_var *a = iv_of(f, p->q1);
    int64_t k = constant_value(p->q2.val, p->typf2);
    if (a && same_width(a->typf, p->typf) && k >= 0 && k < 8 * type_bytes(p->typf)) {
      r.iv = a;
      r.factor = &p->q2;
    }
  }
  return r;
}

// Whether a pointer stepped by the index type wraps like the indexed access.
bool pointer_steps_exactly(int ptr_typf, int idx_typf) {
  int64_t idx = type_bytes(idx_typf);
  switch (type_code_of(ptr_typf)) {
    case T_NPOINTER: case T_FPOINTER3: case T_FPOINTER4: return idx >= 2;
    case T_HPOINTER3: case T_HPOINTER4: return idx == 4;
    default: return false;
  }
}

bool pointer_form(const loop_facts &f, const IC *p) {
  if (p->code != IC_ADDI2P && p->code != IC_SUBIFP) return false;
  if (ic_is_volatile(p) || !is_plain_var(p->z) || !is_integer_code(type_code_of(p->typf))) return false;
  if (!pointer_steps_exactly(p->typf2, p->typf)) return false;
  return invariant_operand(f.blocks, p->q1) && !iv_of(f, p->q1);
}

// ---- the reductions made in the loop ------------------------------------------------

reduction product_reduction(const IC *p, const product &m) {
  reduction d{};
  d.iv = m.iv;
  d.factor_code = p->code;
  d.factor = *m.factor;
  d.typf = p->typf;
  d.typf2 = p->typf2;
  return d;
}

// Whether reducing a plain product pays: a real multiplication always, a
// shift only when the scaled step is one the target adds cheaply.
bool product_pays(const IC *p, const product &m) {
  if (p->code == IC_MUL) return true;
  if (m.iv->steps.size() != 1 || !m.iv->constant_step) return false;
  return cheap_loop_step(int64_t(uint64_t(m.iv->step < 0 ? -m.iv->step : m.iv->step) << constant_value(m.factor->val, p->typf2)));
}

// The IC of the block before p that computes the scratch temporary p reads
// as index, when it is a product and nothing between changes its operands,
// and nothing else in the loop reads or writes that temporary.
const IC *index_product(const loop_facts &f, const IC *p, product *out) {
  if (!is_plain_var(p->q2) || !(p->q2.flags & OP_SCRATCH)) return nullptr;
  var_desc *t = p->q2.v;
  const IC *d = nullptr;
  for (const IC *q = p->prev; q; q = q->prev) {
    if (is_branch_code(q->code) || q->code == IC_LABEL) return nullptr;
    if (changes_variable(q, t)) {
      d = q;
      break;
    }
  }
  if (!d || !is_variable(d->z, t)) return nullptr;
  product m = product_form(f, d);
  if (!m.iv || !same_width(d->typf, p->typf)) return nullptr;
  for (const IC *q = d->next; q != p; q = q->next)
    if (changes_variable(q, m.iv->v) || (is_plain_var(*m.factor) && changes_variable(q, m.factor->v))) return nullptr;
  for (flowgraph *b : f.blocks) {
    if (!b->start) continue;
    for (IC *q = b->start;; q = q->next) {
      bool reads = ((q->q1.flags & OP_VAR) && q->q1.v == t) || ((q->q2.flags & OP_VAR) && q->q2.v == t) ||
                   ((q->z.flags & DREFOBJ) && q->z.v == t);
      if (q != p && (reads || (q != d && changes_variable(q, t)))) return nullptr;
      if (q == b->end) break;
    }
  }
  *out = m;
  return d;
}

// Whether p is the only IC of the loop besides the steps of iv that reads
// the induction variable (the reduction then leaves it to its steps).
bool only_reader(const loop_facts &f, const induction_var &iv, const IC *p) {
  for (flowgraph *b : f.blocks) {
    if (!b->start) continue;
    for (IC *q = b->start;; q = q->next) {
      bool reads = ((q->q1.flags & OP_VAR) && q->q1.v == iv.v) || ((q->q2.flags & OP_VAR) && q->q2.v == iv.v) ||
                   ((q->z.flags & DREFOBJ) && q->z.v == iv.v);
      bool step = false;
      for (const IC *s : iv.steps) step = step || s == q;
      if (reads && q != p && !step) return false;
      if (q == b->end) break;
    }
  }
  return true;
}

// A pointer induction variable plus a variable offset, when nothing else
// reads the induction variable: the sum takes the steps and the induction
// variable is left with nothing to do.  (A constant offset stays: the
// addressing of the access absorbs it, and a second stepped pointer would
// only add a step.)
bool try_pointer_offset(reducer &r, IC *p) {
  if (p->code != IC_ADDI2P && p->code != IC_SUBIFP) return false;
  if (ic_is_volatile(p) || !is_plain_var(p->z) || !is_integer_code(type_code_of(p->typf))) return false;
  const induction_var *iv = pointer_iv_of(r.facts, p->q1);
  if (!iv || type_code_of(iv->typf) != type_code_of(p->typf2)) return false;
  if (plain_constant(p->q2) || !invariant_operand(r.facts.blocks, p->q2) || iv_of(r.facts, p->q2)) return false;
  if (!only_reader(r.facts, *iv, p)) return false;
  reduction d{};
  d.iv = iv;
  d.offset_form = true;
  d.pointer_code = p->code;
  d.base = p->q2;
  d.ptr_typf = p->typf2;
  d.typf = p->typf;
  reduce(r, p, d);
  return true;
}

bool try_pointer(reducer &r, IC *p) {
  if (try_pointer_offset(r, p)) return true;
  if (!pointer_form(r.facts, p)) return false;
  reduction d{};
  d.pointer_code = p->code;
  d.base = p->q1;
  d.ptr_typf = p->typf2;
  d.typf = p->typf;
  if (const induction_var *iv = iv_of(r.facts, p->q2)) {
    if (!same_width(iv->typf, p->typf)) return false;
    d.iv = iv;
    reduce(r, p, d);
    return true;
  }
  product m;
  const IC *prod = index_product(r.facts, p, &m);
  if (!prod) return false;
  d.iv = m.iv;
  d.factor_code = prod->code;
  d.factor = *m.factor;
  d.typf2 = prod->typf2;
  reduce(r, p, d);
  r.consumed.push_back(prod);
  return true;
}

// Whether the first IC after p in its block that reads p's target scales
// it or adds it to a pointer (a widening pays only as a step towards
// reducing those).
bool feeds_address(const IC *p) {
  for (const IC *q = p->next; q && !is_branch_code(q->code) && q->code != IC_LABEL; q = q->next) {
    bool reads = is_variable(q->q1, p->z.v) || is_variable(q->q2, p->z.v);
    if (!reads) continue;
    return q->code == IC_ADDI2P || q->code == IC_SUBIFP || q->code == IC_MUL || q->code == IC_LSL;
  }
  return false;
}

bool try_widening(reducer &r, IC *p) {
  if (p->code != IC_CONVERT || ic_is_volatile(p) || !is_plain_var(p->z) || !is_integer_code(type_code_of(p->typf))) return false;
  const induction_var *iv = iv_of(r.facts, p->q1);
  const counter_range *range = iv ? range_of(r.facts, iv) : nullptr;
  if (!range || plain_type(p->typf2) != plain_type(iv->typf) || type_bytes(p->typf) <= type_bytes(iv->typf)) return false;
  if (!value_fits(p->typf, range->lo) || !value_fits(p->typf, range->hi) || !feeds_address(p)) return false;
  reduction d{};
  d.iv = iv;
  d.widening = true;
  d.typf = p->typf;
  reduce(r, p, d);
  return true;
}

bool try_product(reducer &r, IC *p) {
  for (const IC *c : r.consumed)
    if (c == p) return false;  // left to dead-code elimination
  product m = product_form(r.facts, p);
  if (!m.iv || !product_pays(p, m)) return false;
  reduce(r, p, product_reduction(p, m));
  return true;
}

bool is_step(const loop_facts &f, const IC *p) {
  for (const induction_var &iv : *f.ivs)
    for (const IC *s : iv.steps)
      if (s == p) return true;
  return false;
}

}  // namespace

uint32_t strength_reduction(flowgraph *graph, const loop_range &loop) {
  if (tracing()) std::printf("performing strength-reductions\n");
  std::vector<induction_var> ivs = basic_induction_variables(graph, loop);
  if (ivs.empty()) return 0;
  if (range_opt) find_shortenings(graph, loop, ivs);
  if (loop.header->start && is_branch_code(loop.header->end->code)) return 0;
  loop_facts facts;
  facts.blocks = loop_blocks(loop);
  facts.cyclic = cyclic_blocks(facts.blocks);
  facts.ivs = &ivs;
  for (const induction_var &iv : ivs) {
    counter_range c{&iv, 0, 0};
    if (usable_iv(facts, iv) && exact_counter_range(loop, iv, &c.lo, &c.hi)) facts.ranges.push_back(c);
  }
  reducer r{loop, facts, {}, {}};
  // The ICs to look at are collected first: reductions insert steps.
  std::vector<IC *> ics;
  for (flowgraph *b : facts.blocks) {
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      if (!is_step(facts, p)) ics.push_back(p);
      if (p == b->end) break;
    }
  }
  // Pointer additions first, so that a product feeding one is taken over
  // by the pointer instead of being stepped on its own.
  bool changed = false;
  for (IC *p : ics) changed = try_pointer(r, p) || changed;
  for (IC *p : ics) changed = try_product(r, p) || changed;
  for (IC *p : ics) changed = try_widening(r, p) || changed;
  for (const induction_var &iv : ivs) changed = remove_unread_induction(iv) || changed;
  return changed ? 3 : 0;  // new variables: they need numbers
}

}  // namespace loop_detail
