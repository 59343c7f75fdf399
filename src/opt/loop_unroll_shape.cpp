// Loop unrolling, the shape of a countable loop: the loop's ICs and branches,
// its exit test, and the counter behind the test (a private integer stepped
// by a constant once per iteration before the test).
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "main/diag.h"
#include "opt/loop.h"
#include "opt/loop_unroll.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace loop_detail;

// ---- the loop's ICs ------------------------------------------------------------------

void loop_detail::collect_body(const loop_range &loop, loop_body &body) {
  int pos = 0;
  for (flowgraph *b = loop.head;; b = b->fallthrough, ++pos) {
    if (!b) ierror(0);  // the last block does not follow the head
    if (b->start) {
      for (IC *p = b->start;; p = p->next) {
        if (!p) ierror(0);
        body.ics.push_back(p);
        body.block_of.push_back(pos);
        if (p->code == IC_LABEL) body.label_block[p->typf] = pos;
        if (p == b->end) break;
      }
    }
    if (b == loop.last) break;
  }
}

branch_census loop_detail::count_branches(const loop_body &body) {
  branch_census c;
  for (size_t i = 0; i < body.ics.size(); ++i) {
    const IC *p = body.ics[i];
    if (!is_branch_code(p->code)) continue;
    auto it = body.label_block.find(p->typf);
    if (it == body.label_block.end()) c.exits = true;
    else if (it->second <= body.block_of[i]) c.backward++;
  }
  return c;
}

bool loop_detail::copyable(const loop_body &body) {
  std::unordered_map<const IC *, bool> inside;
  for (const IC *p : body.ics) inside[p] = true;
  for (const IC *p : body.ics) {
    if (p->q1.am || p->q2.am || p->z.am) return false;
    if (p->code != IC_CALL) continue;
    for (int i = 0; i < p->arg_cnt; ++i)
      if (!p->arg_list || !inside.count(p->arg_list[i])) return false;
  }
  return true;
}

size_t loop_detail::position(const loop_body &body, const IC *p) {
  for (size_t i = 0; i < body.ics.size(); ++i)
    if (body.ics[i] == p) return i;
  ierror(0);
}

// The amount a step adds, read as a signed number of its width: adding
// 65535 to an unsigned 16-bit counter steps it by -1.  The count is only
// taken when no value wraps, so the modular and the plain sums agree.
wide_int loop_detail::step_value(const IC *p) {
  const operand &k = is_plain_constant(p->q2) ? p->q2 : p->q1;
  wide_int c = read_constant_as(k.val, p->typf & ~Q_UNSIGNED).s;
  return p->code == IC_SUB ? -c : c;
}

namespace {

void trace_ic(const char *text, const IC *p) {
  std::printf("%s", text);
  print_IC(stdout, p);
}

// ---- variables -------------------------------------------------------------------------

bool plain_variable(const operand &o) {
  return (o.flags & (OP_VAR | DREFOBJ | VARADR)) == OP_VAR && o.v && o.val.vmax == 0;
}

bool integer_variable(const var_desc *v) {
  return v && v->vtyp && !(v->vtyp->flags & Q_VOLATILE) && is_integer_code(type_code_of(v->vtyp->flags));
}

// An automatic integer whose address is never taken: only ICs that name it
// as their target can change it.
bool private_integer(const var_desc *v) {
  if (!integer_variable(v) || (v->flags & V_ADDRESS_TAKEN)) return false;
  return v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER;
}

bool writes(const IC *p, const var_desc *v) {
  if ((p->z.flags & (OP_VAR | DREFOBJ)) == OP_VAR && p->z.v == v) return true;
  for (int i = 0; i < p->change_cnt && p->change_list; ++i)
    if (p->change_list[i].v == v) return true;
  return false;
}

bool reads(const IC *p, const var_desc *v) {
  if ((p->q1.flags & OP_VAR) && p->q1.v == v) return true;
  if ((p->q2.flags & OP_VAR) && p->q2.v == v) return true;
  return (p->z.flags & (OP_VAR | DREFOBJ)) == (OP_VAR | DREFOBJ) && p->z.v == v;
}

// No IC of the loop changes v: a private variable that no IC writes, or a
// static one in a loop without calls and stores through pointers.
bool invariant_in(const loop_body &body, const var_desc *v) {
  if (!integer_variable(v)) return false;
  bool is_private = private_integer(v);
  if (!is_private && v->storage_class != SC_STATIC && v->storage_class != SC_EXTERN) return false;
  for (const IC *p : body.ics) {
    if (writes(p, v)) return false;
    if (!is_private && (p->code == IC_CALL || (p->z.flags & DREFOBJ))) return false;
  }
  return true;
}

// ---- the exit test and the induction variable ----------------------------------------

// i = i + c or i = i - c (c constant) in the variable's own type.
bool is_step(const IC *p, const var_desc *v) {
  if ((p->code != IC_ADD && p->code != IC_SUB) || !plain_variable(p->z) || p->z.v != v) return false;
  if (type_code_of(p->typf) != type_code_of(v->vtyp->flags)) return false;
  const operand *var = &p->q1, *k = &p->q2;
  if (p->code == IC_ADD && plain_variable(p->q2) && p->q2.v == v) std::swap(var, k);
  return plain_variable(*var) && var->v == v && is_plain_constant(*k);
}

IC *only_writer(const loop_body &body, const var_desc *v) {
  IC *w = nullptr;
  for (IC *p : body.ics) {
    if (!writes(p, v)) continue;
    if (w) return nullptr;
    w = p;
  }
  return w;
}

bool same_width_integer(const operand &o, int typf) {
  return plain_variable(o) && private_integer(o.v) && type_code_of(o.v->vtyp->flags) == type_code_of(typf);
}

bool find_counter(const loop_body &body, const operand &x, int typf, counter_info *out) {
  if (!same_width_integer(x, typf)) return false;
  IC *w = only_writer(body, x.v);
  if (!w) return false;
  if (is_step(w, x.v)) {
    *out = {x, w, nullptr};
    return true;
  }
  if ((w->code != IC_ADD && w->code != IC_SUB) || type_code_of(w->typf) != type_code_of(typf)) return false;
  const operand *src = &w->q1, *k = &w->q2;
  if (w->code == IC_ADD && is_plain_constant(*src)) std::swap(src, k);
  if (!is_plain_constant(*k) || !same_width_integer(*src, typf) || src->v == x.v) return false;
  IC *m = only_writer(body, src->v);
  if (!m || m->code != IC_MOVE || type_code_of(m->typf) != type_code_of(typf)) return false;
  if (!plain_variable(m->q1) || m->q1.v != x.v || !plain_variable(m->z) || m->z.v != src->v) return false;
  size_t at_w = position(body, w), at_m = position(body, m);
  if (at_m < at_w || body.block_of[at_m] != body.block_of[at_w]) return false;
  *out = {*src, w, m};
  return true;
}

}  // namespace

bool loop_detail::read_exit_test(const loop_body &body, IC *branch, exit_test &t, counter_info &counter) {
  IC *c = branch->prev;
  if (!c || (c->code != IC_COMPARE && c->code != IC_TEST) || c->z.flags) return false;
  if (!is_integer_code(type_code_of(c->typf))) return false;
  if (tracing()) std::printf("testing end-condition\n");
  t.compare = c;
  t.branch = branch;
  t.typf = c->typf;
  t.cond = branch->code;
  if (c->code == IC_TEST) {
    t.var = c->q1;
    t.end = operand{};
    t.end.flags = OP_CONST;
    t.end.val = integer_constant(0, c->typf);
  } else if (find_counter(body, c->q1, c->typf, &counter)) {
    t.var = c->q1;
    t.end = c->q2;
  } else {
    t.var = c->q2;
    t.end = c->q1;
    t.swapped = true;
    t.cond = swapped_branch_code(t.cond);
  }
  if (!find_counter(body, t.var, c->typf, &counter)) return false;
  if (is_plain_constant(t.end)) {
    t.end_constant = true;
    if (tracing()) std::printf("end condition is constant\n");
  } else if (plain_variable(t.end) && t.end.v != t.var.v && t.end.v != counter.counter.v &&
             invariant_in(body, t.end.v)) {
    if (tracing()) std::printf("end condition loop-invariant\n");
  } else {
    return false;
  }
  if (tracing()) std::printf("loop condition only dependant on induction var\n");
  return true;
}

// No branch of a block before the step's block skips it.
bool loop_detail::always_reached(const loop_body &body, const IC *step, const IC *compare) {
  size_t at = 0, cmp_at = 0;
  for (size_t i = 0; i < body.ics.size(); ++i) {
    if (body.ics[i] == step) at = i;
    if (body.ics[i] == compare) cmp_at = i;
  }
  if (at >= cmp_at) return false;
  int sb = body.block_of[at];
  for (size_t i = 0; i < at; ++i) {
    const IC *p = body.ics[i];
    if (!is_branch_code(p->code)) continue;
    auto it = body.label_block.find(p->typf);
    if (it == body.label_block.end() || it->second <= body.block_of[i] || it->second > sb) return false;
  }
  return true;
}

bool loop_detail::counter_only(const loop_body &body, const exit_test &t, const counter_info &c) {
  bool only = !c.copy;
  for (const IC *p : body.ics) {
    if (!reads(p, c.counter.v)) continue;
    if (tracing()) trace_ic("use of ind_var:", p);
    if (p != c.step && p != t.compare) only = false;
  }
  return only;
}