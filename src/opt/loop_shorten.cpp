// Shortening of induction variables (range-opt): a counter whose values in
// a loop fit a narrower integer type is counted in a new variable of that
// type.  The header converts the counter into it; the step and the exit
// comparison work on it; a use of the counter as the index of a pointer
// addition takes the narrow value directly, a conversion takes it as its
// source, and every other use reads a copy converted back to the wide type
// after each step.
// When the counter's value is still read after the loop, the block after
// the loop converts it back.
//
// Only loops of one simple shape are taken, where the values of the counter
// are known exactly: the loop ends with a comparison of the counter with a
// constant and a conditional branch back to the head, no other branch
// leaves the loop or returns to the head, no inner cycle runs a block twice
// per iteration, the counter is a local whose address is not taken, with a
// single constant step and a constant start value.  Its values then run
// from the start value to the first value after a step that ends the loop.
#include <cstdio>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop_induction.h"
#include "opt/rd.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace loop_detail {

namespace {

struct shortening {
  var_desc *v;
  int wide, narrow;          // type words
  loop_range loop;
  IC *step, *compare;
  bool exit_value;           // the value after the loop is read
};

struct shorten_state_t {
  std::vector<shortening> pending;
};
shorten_state_t shorten_state;

struct value_range {
  int64_t lo, hi;
};

bool fits(int typf, int64_t v) {
  int c = type_code_of(typf);
  if (!is_integer_code(c)) return false;
  if (typf & Q_UNSIGNED) return v >= 0 && uint64_t(v) <= target_umax[c];
  return v >= target_min[c] && v <= target_max[c];
}

int64_t ceil_div(int64_t a, int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// The steps k >= 1 after which `counter <code> end` first fails, counting
// from `start` by `step`; 0 when the loop would not end that way.
int64_t steps_to_exit(int code, int64_t start, int64_t end, int64_t step) {
  int64_t up = step > 0 ? step : -step;
  int64_t dist = step > 0 ? end - start : start - end;
  bool towards = step > 0 ? (code == IC_BLT || code == IC_BLE) : (code == IC_BGT || code == IC_BGE);
  if (code == IC_BNE) return dist > 0 && dist % up == 0 ? dist / up : 0;
  if (!towards) return 0;
  bool inclusive = code == IC_BLE || code == IC_BGE;
  int64_t k = inclusive ? (dist < 0 ? 0 : dist / up + 1) : ceil_div(dist, up);
  return k < 1 ? 1 : k;
}

// The start value: what every definition reaching the end of the header gives.
bool start_value(const loop_range &loop, var_desc *v, int typf, int64_t *out) {
  const bvtype *reaching = loop.header->rd_out;
  if (!reaching || !rd_state.dlist) return false;
  IC probe{};
  probe.code = IC_TEST;
  probe.typf = typf;
  probe.q1 = variable_operand(v);
  if (propagate(&probe, &probe.q1, true, false, reaching) != 1 || !plain_constant(probe.q1)) return false;
  *out = constant_value(probe.q1.val, typf);
  return true;
}

bool local_counter(const var_desc *v) {
  if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return false;
  return !(v->flags & V_ADDRESS_TAKEN) && v->offset >= 0;
}

bool already_pending(const var_desc *v) {
  for (const shortening &s : shorten_state.pending)
    if (s.v == v) return true;
  return false;
}

bool mentions(const operand &o, const var_desc *v) { return (o.flags & OP_VAR) && o.v == v; }

// Every mention of v in the loop is a plain read at offset 0, apart from the
// step's target.
bool plain_uses(const std::vector<flowgraph *> &blocks, const var_desc *v, const IC *step) {
  bool ok = true;
  for_each_ic(blocks, [&](flowgraph *, IC *p) {
    if (mentions(p->q1, v) && !is_variable(p->q1, v)) ok = false;
    if (mentions(p->q2, v) && !is_variable(p->q2, v)) ok = false;
    if (mentions(p->z, v) && p != step) ok = false;
    if (p->code == IC_ADDRESS && mentions(p->q1, v)) ok = false;
  });
  return ok;
}

// The loop's shape: the closing compare-and-branch, no other way back to
// the head, no way out but falling out of the last block, no inner cycle.
const IC *closing_compare(const std::vector<flowgraph *> &blocks, const loop_range &loop) {
  const IC *branch = loop.last->end;
  if (!branch || !is_cond_branch_code(branch->code) || loop.last->branch_target != loop.head) return nullptr;
  if (branch == loop.last->start || branch->prev->code != IC_COMPARE) return nullptr;
  if (!cyclic_blocks(blocks).empty()) return nullptr;
  for (flowgraph *b : blocks) {
    if (!b->end || !is_branch_code(b->end->code)) continue;
    if (!b->branch_target || !in_list(blocks, b->branch_target)) return nullptr;
    if (b->branch_target == loop.head && b != loop.last) return nullptr;
  }
  return branch->prev;
}

// Whether the value the step leaves can reach a read of v outside the loop.
bool read_after_loop(flowgraph *graph, const std::vector<flowgraph *> &blocks, const IC *step, const var_desc *v) {
  unsigned d = unsigned(step->defindex);
  if (!d || d > rd_state.dcount) return true;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (in_list(blocks, b) || !b->start || !b->rd_in) continue;
    if (!bvtest(b->rd_in, d) && !bvtest(b->rd_in, rd_state.dcount + d)) continue;
    for (IC *p = b->start;; p = p->next) {
      if (mentions(p->q1, v) || mentions(p->q2, v) || ((p->z.flags & DREFOBJ) && mentions(p->z, v))) return true;
      for (int k = 0; k < p->use_cnt; k++)
        if (p->use_list[k].v == v) return true;
      if (p == b->end) break;
    }
  }
  return false;
}

// A block after the loop that only the loop's last block enters.
bool private_exit(const loop_range &loop) {
  flowgraph *n = loop.last->fallthrough;
  if (!n || !n->predecessors || n->predecessors->next) return false;
  return n->predecessors->graph == loop.last;
}

int narrow_type(int wide, value_range r, int64_t end) {
  int smaller = type_bytes(wide) == 4 ? T_INT : T_CHAR;
  if (type_bytes(smaller) >= type_bytes(wide)) return 0;
  int same = smaller | (wide & Q_UNSIGNED), other = smaller | (~wide & Q_UNSIGNED);
  for (int t : {same, other}) {
    if (!narrow_op_ok(IC_ADD, t) || !narrow_op_ok(IC_SUB, t) || !narrow_op_ok(IC_COMPARE, t)) continue;
    if (fits(t, r.lo) && fits(t, r.hi) && fits(t, end)) return t;
  }
  return 0;
}

const char *signedness(int t) { return (t & Q_UNSIGNED) ? "unsigned" : "signed"; }

// The values of a counter compared by the loop's closing comparison.
struct counter_facts {
  value_range range;
  int64_t limit;         // the constant it is compared with
};

bool counter_values(const loop_range &loop, const induction_var &iv, const IC *compare, counter_facts *out) {
  var_desc *v = iv.v;
  int wide = plain_type(iv.typf);
  if (iv.steps.size() != 1 || !iv.constant_step || iv.step == 0 || !is_integer_code(type_code_of(wide))) return false;
  if (type_bytes(wide) > 4 || plain_type(compare->typf) != wide) return false;
  int code = compare->next->code;
  const operand *end;
  if (is_variable(compare->q1, v) && plain_constant(compare->q2)) end = &compare->q2;
  else if (is_variable(compare->q2, v) && plain_constant(compare->q1)) end = &compare->q1, code = swapped_branch_code(code);
  else return false;
  int64_t start, limit = constant_value(end->val, wide);
  if (!start_value(loop, v, wide, &start)) return false;
  int64_t k = steps_to_exit(code, start, limit, iv.step);
  if (k == 0) return false;
  int64_t last = start + k * iv.step;
  if (!fits(wide, start) || !fits(wide, last)) return false;
  out->range = value_range{start < last ? start : last, start < last ? last : start};
  out->limit = limit;
  return true;
}

void consider(flowgraph *graph, const std::vector<flowgraph *> &blocks, const loop_range &loop, const induction_var &iv,
              IC *compare) {
  var_desc *v = iv.v;
  int wide = plain_type(iv.typf);
  if (type_bytes(wide) < 2 || !local_counter(v) || already_pending(v)) return;
  counter_facts c;
  if (!counter_values(loop, iv, compare, &c) || !plain_uses(blocks, v, iv.step_ic)) return;
  int narrow = narrow_type(wide, c.range, c.limit);
  if (!narrow) return;
  bool exit_value = read_after_loop(graph, blocks, iv.step_ic, v);
  if (exit_value && !private_exit(loop)) return;
  if (tracing()) std::printf("induction variable can be done in %s %s\n", signedness(narrow), type_code_name(type_code_of(narrow)));
  shorten_state.pending.push_back(shortening{v, wide, narrow, loop, iv.step_ic, compare, exit_value});
}

// ---- carrying out -------------------------------------------------------------------

void trace_ic(const char *text, const IC *p) {
  if (tracing()) flow_detail::trace_ic(text, p);
}

operand narrowed_constant(const operand &c, int wide, int narrow) {
  return constant_operand(constant_value(c.val, wide), narrow);
}

void narrow_step(const shortening &s, IC *p, var_desc *n) {
  operand &amount = is_variable(p->q1, s.v) ? p->q2 : p->q1;
  amount = narrowed_constant(amount, s.wide, s.narrow);
  (is_variable(p->q1, s.v) ? p->q1 : p->q2) = variable_operand(n);
  p->z = variable_operand(n);
  p->typf = s.narrow;
  add_use(p, n);
}

void narrow_compare(const shortening &s, IC *p, var_desc *n) {
  for (operand *o : {&p->q1, &p->q2}) {
    if (is_variable(*o, s.v)) *o = variable_operand(n);
    else *o = narrowed_constant(*o, s.wide, s.narrow);
  }
  p->typf = s.narrow;
  add_use(p, n);
}

// The wide value for the reads that need it: one variable converted from
// the narrow counter in the header and again right after the step, so that
// it equals the counter everywhere in the loop (one conversion per
// iteration rather than one per read, and nothing for later passes to
// find common).
struct wide_copy {
  const shortening &s;
  flowgraph *step_block;
  var_desc *n;
  var_desc *w = nullptr;
};

var_desc *wide_value(wide_copy &copy, const IC *model) {
  if (copy.w) return copy.w;
  const shortening &s = copy.s;
  copy.w = new_temporary(s.wide, nullptr);
  operand from = variable_operand(copy.n), to = variable_operand(copy.w);
  append_to_header(s.loop, make_ic(IC_CONVERT, s.wide, s.narrow, from, operand{}, to, model));
  insert_IC_into_block(copy.step_block, s.step, make_ic(IC_CONVERT, s.wide, s.narrow, from, operand{}, to, model));
  return copy.w;
}

// A read of the counter in p: the narrow value where p can take it, else
// the wide copy.
void narrow_use(const shortening &s, IC *p, operand *o, var_desc *n, wide_copy &copy) {
  if ((p->code == IC_ADDI2P || p->code == IC_SUBIFP) && o == &p->q2) {
    trace_ic("replace use of large induction variable (ADDI2P):", p);
    p->typf = s.narrow;
    *o = variable_operand(n);
  } else if (p->code == IC_CONVERT && o == &p->q1 && plain_type(p->typf2) == s.wide &&
             is_integer_code(type_code_of(p->typf))) {
    // (Only integer targets: the runtime converts floating values from the
    // wide integer types alone.)
    trace_ic("replace use of large induction variable (CONVERT):", p);
    *o = variable_operand(n);
    p->typf2 = s.narrow;
    if (is_integer_code(type_code_of(p->typf)) && type_bytes(p->typf) == type_bytes(s.narrow)) {
      p->code = IC_MOVE;
      p->typf2 = 0;
      p->q2 = operand{};
      p->q2.val.vmax = type_bytes(p->typf);
    }
  } else {
    trace_ic("replace use of large induction variable (CONVERT):", p);
    operand w = variable_operand(wide_value(copy, p));
    *o = w;
    add_use(p, w.v);
    return;
  }
  add_use(p, n);
}

// The first IC of a block after its label (where code entering it begins).
IC *entry_point(flowgraph *b) {
  if (b->start && b->start->code == IC_LABEL) return b->start;
  return b->start ? b->start->prev : block_tail(b);
}

void carry_out(const shortening &s) {
  if (s.step->code != IC_ADD && s.step->code != IC_SUB) return;  // the step went away meanwhile
  if (tracing()) std::printf("shorten induction variable to %s %s\n", signedness(s.narrow), type_code_name(type_code_of(s.narrow)));
  var_desc *n = new_temporary(s.narrow, nullptr);
  operand wide_v = variable_operand(s.v), narrow_v = variable_operand(n);
  append_to_header(s.loop, make_ic(IC_CONVERT, s.narrow, s.wide, wide_v, operand{}, narrow_v, s.loop.header->end));
  std::vector<flowgraph *> blocks = loop_blocks(s.loop);
  wide_copy copy{s, nullptr, n};
  for_each_ic(blocks, [&](flowgraph *b, IC *p) {
    if (p == s.step) copy.step_block = b;
  });
  for_each_ic(blocks, [&](flowgraph *, IC *p) {
    if (p == s.step) return narrow_step(s, p, n);
    if (p == s.compare) return narrow_compare(s, p, n);
    for (operand *o : {&p->q1, &p->q2})
      if (is_variable(*o, s.v)) narrow_use(s, p, o, n, copy);
  });
  if (s.exit_value) {
    flowgraph *after = s.loop.last->fallthrough;
    insert_IC_into_block(after, entry_point(after), make_ic(IC_CONVERT, s.wide, s.narrow, narrow_v, operand{}, wide_v, s.step));
  }
}

}  // namespace

bool exact_counter_range(const loop_range &loop, const induction_var &iv, int64_t *lo, int64_t *hi) {
  if (loop.header->start && is_branch_code(loop.header->end->code)) return false;
  std::vector<flowgraph *> blocks = loop_blocks(loop);
  if (blocks.empty()) return false;
  const IC *compare = closing_compare(blocks, loop);
  counter_facts c;
  if (!compare || !counter_values(loop, iv, compare, &c)) return false;
  *lo = c.range.lo;
  *hi = c.range.hi;
  return true;
}

bool value_fits(int typf, int64_t v) { return fits(typf, v); }

void find_shortenings(flowgraph *graph, const loop_range &loop, const std::vector<induction_var> &ivs) {
  if (!range_opt) return;
  if (loop.header->start && is_branch_code(loop.header->end->code)) return;  // no place for the conversion
  std::vector<flowgraph *> blocks = loop_blocks(loop);
  if (blocks.empty()) return;
  IC *compare = const_cast<IC *>(closing_compare(blocks, loop));
  if (!compare) return;
  for (const induction_var &iv : ivs) consider(graph, blocks, loop, iv, compare);
}

uint32_t carry_out_shortenings(flowgraph *) {
  std::vector<shortening> work;
  work.swap(shorten_state.pending);
  for (const shortening &s : work) carry_out(s);
  return work.empty() ? 0 : 3;  // new variables: they need numbers
}

}  // namespace loop_detail
