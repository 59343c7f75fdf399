// Loop unrolling, the analysis: a loop qualifies when its only backward
// branch closes it with a test of a counting variable (stepped by a constant
// once per iteration) against a constant or loop-invariant end.  The start
// value comes from the definitions that reach the loop header; with start,
// end and step known the iteration count decides between complete and
// partial unrolling, otherwise -unroll-all allows unrolling with a count
// computed at run time.  The decision is recorded as a request.
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/loop.h"
#include "opt/loop_unroll.h"
#include "opt/opt.h"
#include "opt/rd.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace loop_detail;

unroll_state_t loop_detail::unroll_state;

namespace {

constexpr int MSG_SUSPICIOUS_LOOP = 208;
using wide = __int128;

void trace_ic(const char *text, const IC *p) {
  std::printf("%s", text);
  print_IC(stdout, p);
}

// ---- the loop's ICs ------------------------------------------------------------------

// The ICs from the head's first to the last block's last, with the position
// of the block (0: the head) each lies in and the block of every label.
struct loop_body {
  std::vector<IC *> ics;
  std::vector<int> block_of;
  std::unordered_map<int, int> label_block;
};

void collect_body(const loop_range &loop, loop_body &body) {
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

struct branch_census {
  int backward = 0;    // branches to a label of their own or an earlier block
  bool exits = false;  // a branch leaves the loop
};

branch_census count_branches(const loop_body &body) {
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

// Copying the body needs every IC to be copyable: no addressing modes yet and
// the arguments of each call inside the loop.
bool copyable(const loop_body &body) {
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

struct exit_test {
  IC *compare = nullptr, *branch = nullptr;
  operand var{}, end{};   // the counting variable and the end value
  int cond = 0;           // branch back to the head: "var cond end"
  int typf = 0;           // type of the comparison
  bool swapped = false;   // the variable is the comparison's second operand
  bool end_constant = false;
};

int mirrored(int cond) {
  switch (cond) {
    case IC_BLT: return IC_BGT;
    case IC_BGT: return IC_BLT;
    case IC_BLE: return IC_BGE;
    case IC_BGE: return IC_BLE;
    default: return cond;
  }
}

// i = i + c or i = i - c (c constant) in the variable's own type.
bool is_step(const IC *p, const var_desc *v) {
  if ((p->code != IC_ADD && p->code != IC_SUB) || !plain_variable(p->z) || p->z.v != v) return false;
  if (type_code_of(p->typf) != type_code_of(v->vtyp->flags)) return false;
  const operand *var = &p->q1, *k = &p->q2;
  if (p->code == IC_ADD && plain_variable(p->q2) && p->q2.v == v) std::swap(var, k);
  return plain_variable(*var) && var->v == v && is_plain_constant(*k);
}

// The amount a step adds, read as a signed number of its width: adding
// 65535 to an unsigned 16-bit counter steps it by -1.  The count is only
// taken when no value wraps, so the modular and the plain sums agree.
wide step_value(const IC *p) {
  const operand &k = is_plain_constant(p->q2) ? p->q2 : p->q1;
  wide c = read_constant_as(k.val, p->typf & ~Q_UNSIGNED).s;
  return p->code == IC_SUB ? -c : c;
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

size_t position(const loop_body &body, const IC *p) {
  for (size_t i = 0; i < body.ics.size(); ++i)
    if (body.ics[i] == p) return i;
  ierror(0);
}

// The counter behind the variable x that the exit test reads: x itself when
// its only change in the loop is a step, or the variable i of "x = i + c"
// followed in the same block by "i = x" when those are the only changes of
// both (what common subexpressions make of "a[i] = i + 1; i++").
struct counter_info {
  operand counter{};     // the variable stepped once per iteration
  IC *step = nullptr;    // the addition of the constant
  IC *copy = nullptr;    // i = x, when the test reads the copy
};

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

bool read_exit_test(const loop_body &body, IC *branch, exit_test &t, counter_info &counter) {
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
    t.cond = mirrored(t.cond);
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

// Every path through the loop passes the step, once, before the exit test:
// no branch of an earlier block skips the step's block.
bool always_reached(const loop_body &body, const IC *step, const IC *compare) {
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

// ---- the start value ---------------------------------------------------------------------

// The constant the variable holds when the header falls into the loop, found
// by constant propagation over the definitions reaching the header's end.
bool start_value(const loop_range &loop, const IC *step, const operand &var, operand *out) {
  if (!loop.header->rd_in || !rd_state.dsize) return false;
  auto *set = static_cast<bvtype *>(mymalloc(rd_state.dsize));
  std::memcpy(set, loop.header->rd_in, rd_state.dsize);
  if (loop.header->start) {
    for (IC *p = loop.header->start;; p = p->next) {
      unsigned i = unsigned(p->defindex);
      if (i && i <= rd_state.dcount) {
        bvdiff(set, rd_state.kill[i], rd_state.dsize);
        bvunite(set, rd_state.gen[i], rd_state.dsize);
      }
      if (p == loop.header->end) break;
    }
  }
  IC probe{};
  probe.code = IC_MOVE;
  probe.typf = step->typf;
  probe.q1 = var;
  probe.q2.val.vmax = sizetab[type_code_of(step->typf)];
  probe.line = step->line;
  probe.file = step->file;
  int r = propagate(&probe, &probe.q1, true, true, set);
  myfree(set);
  if (r != 1 || !is_plain_constant(probe.q1)) return false;
  *out = probe.q1;
  return true;
}

// ---- the iteration count ------------------------------------------------------------------

struct value_range {
  wide lo, hi;
};

value_range range_of(int typf) {
  int bits = int(sizetab[type_code_of(typf)] * char_bit);
  if (typf & Q_UNSIGNED) return {0, (wide(1) << bits) - 1};
  return {-(wide(1) << (bits - 1)), (wide(1) << (bits - 1)) - 1};
}

wide value_of(const operand &o, int typf) {
  host_constant h = read_constant_as(o.val, typf);
  return (typf & Q_UNSIGNED) ? wide(h.u) : wide(h.s);
}

bool holds(int cond, wide v, wide e) {
  switch (cond) {
    case IC_BEQ: return v == e;
    case IC_BNE: return v != e;
    case IC_BLT: return v < e;
    case IC_BGE: return v >= e;
    case IC_BLE: return v <= e;
    case IC_BGT: return v > e;
    default: ierror(0);
  }
}

// How often the body runs: the smallest k >= 1 at which "s + k*c cond e"
// fails.  0 when that is not determinable within the type's range (the
// variable would wrap around or the test would never fail).
wide iteration_count(int cond, wide s, wide e, wide c, value_range r) {
  wide n;
  if (!holds(cond, s + c, e)) {
    n = 1;
  } else if (c > 0 && (cond == IC_BLT || cond == IC_BLE)) {
    n = ((cond == IC_BLT ? e - 1 : e) - s) / c + 1;
  } else if (c < 0 && (cond == IC_BGT || cond == IC_BGE)) {
    n = (s - (cond == IC_BGT ? e + 1 : e)) / -c + 1;
  } else if (cond == IC_BNE) {
    if ((e - s) % c != 0 || (e - s) / c < 1) return 0;
    n = (e - s) / c;
  } else if (cond == IC_BEQ) {
    n = 2;
  } else {
    return 0;
  }
  wide last = s + n * c;
  if (last < r.lo || last > r.hi || n > INT32_MAX) return 0;
  return n;
}

void warn_suspicious_loop(const IC *at) {
  if (!opt_state.warn_suspicious_loop) return;
  opt_state.warn_suspicious_loop = false;
  simplify_detail::set_diag_ic(at);
  error(MSG_SUSPICIOUS_LOOP);
  simplify_detail::clear_diag_ic();
}

// ---- the decision --------------------------------------------------------------------------

// Copies of the body that fit the limit beside a remainder of as many.
int64_t partial_factor(int64_t ics) { return (unroll_size - ics - 2) / (2 * ics); }

unroll_request &add_request(const loop_range &loop, int flags, int64_t count, int64_t factor, wide step,
                            const operand *counter = nullptr, const var_desc *tested = nullptr) {
  if (tracing()) std::printf("add_ur, flags=%d\n", flags);
  unroll_request r{loop.header, loop.head, loop.last, flags, count, factor, int64_t(step), operand{}, tested,
                   false, 0, 0, false};
  if (counter) r.counter = *counter;
  unroll_state.requests.push_back(r);
  return unroll_state.requests.back();
}

// A counter that the loop uses for nothing but its exit test can count the
// iterations down to zero instead: the test becomes one against zero and
// the counter gets its final value when the loop ends.  Not for a loop
// already counting down by one to zero.
void decide_reversal(const loop_range &loop, const exit_test &t, const counter_info &c, int flags, wide n, wide s,
                     wide step) {
  wide e = value_of(t.end, t.typf);
  if (t.cond == IC_BNE && e == 0 && step == -1) return;
  if (n > range_of(t.typf).hi || n > range_of(c.step->typf).hi) return;
  unroll_request &r = add_request(loop, flags, int64_t(n), 0, step, &c.counter, t.var.v);
  r.reverse = true;
  r.final = int64_t(s + n * step);
  r.typf = c.step->typf;
}

void decide_constant(const loop_range &loop, const exit_test &t, const counter_info &c, bool only_counter, int flags,
                     int64_t ics, wide n, wide s, wide step) {
  if (tracing()) std::printf("loop is executed %ld times\n", long(n));
  if (unroll_size > 0 && n * ics <= unroll_size) {
    add_request(loop, flags | UR_COMPLETE, int64_t(n), int64_t(n), step);
    return;
  }
  int64_t f = partial_factor(ics);
  if (f >= 2 && f < n) {
    unroll_request &r = add_request(loop, flags | UR_PARTIAL, int64_t(n), f, step, &c.counter, t.var.v);
    r.scale_step = only_counter;
    r.typf = c.step->typf;
  } else if (only_counter) {
    decide_reversal(loop, t, c, flags, n, s, step);
  }
}

// Without a constant count: a counter stepped by one against an end it
// reaches exactly, so that the count is the distance.
void decide_nonconstant(const loop_range &loop, const exit_test &t, const counter_info &c, int flags, int64_t ics,
                        wide step) {
  if (!unroll_all || t.cond == IC_BEQ || t.cond == IC_BNE) return;
  bool up = step == 1 && (t.cond == IC_BLT || (t.cond == IC_BLE && t.end_constant));
  bool down = step == -1 && (t.cond == IC_BGT || (t.cond == IC_BGE && t.end_constant));
  if (!up && !down) return;
  if (t.end_constant && (t.cond == IC_BLE || t.cond == IC_BGE)) {
    value_range r = range_of(t.typf);
    wide e = value_of(t.end, t.typf);
    if (e == (up ? r.hi : r.lo)) return;  // the test never fails
  }
  int64_t room = partial_factor(ics);
  for (int64_t f : {8, 4, 2}) {
    if (f > room) continue;
    add_request(loop, flags | UR_NONCONSTANT, 0, f, step, &c.counter, t.var.v);
    return;
  }
}

int test_flags(const exit_test &t) {
  int flags = 0;
  if (!t.end_constant) flags |= UR_END_VARIABLE;
  if (t.swapped) flags |= UR_SWAPPED;
  if (t.typf & Q_UNSIGNED) flags |= UR_UNSIGNED;
  return flags;
}

bool counter_only(const loop_body &body, const exit_test &t, const counter_info &c) {
  bool only = !c.copy;
  for (const IC *p : body.ics) {
    if (!reads(p, c.counter.v)) continue;
    if (tracing()) trace_ic("use of ind_var:", p);
    if (p != c.step && p != t.compare) only = false;
  }
  return only;
}

void trace_values(const operand *start, const exit_test &t, const IC *step, int flags) {
  if (!tracing()) return;
  std::printf("init_val: ");
  print_operand(stdout, start, t.typf);
  std::printf("\nend_val: ");
  print_operand(stdout, &t.end, t.typf);
  std::printf("\nstep_val: ");
  print_operand(stdout, is_plain_constant(step->q2) ? &step->q2 : &step->q1, step->typf);
  std::printf("\nflags=%d bflag=%d\n", flags, t.cond);
}

}  // namespace

void loop_detail::unroll_analysis(flowgraph *, const loop_range &loop) {
  if (tracing()) std::printf("checking for possible unrolling from %d to %d\n", loop.head->index, loop.last->index);
  IC *branch = loop.last->end;
  if (!branch || !loop.head->start) return;
  if (branch->code == IC_BRA) {
    if (tracing()) std::printf("loop ends with BRA\n");
    return;
  }
  if (!is_cond_branch_code(branch->code) || loop.head->start->code != IC_LABEL ||
      loop.head->start->typf != branch->typf)
    return;
  loop_body body;
  collect_body(loop, body);
  branch_census census = count_branches(body);
  if (census.backward != 1) return;
  if (tracing()) std::printf("only one backward-branch\n");
  exit_test t;
  counter_info counter;
  if (!read_exit_test(body, branch, t, counter)) return;
  bool only_counter = counter_only(body, t, counter);
  if (tracing()) std::printf("induction is constant\n");
  if (!always_reached(body, counter.step, t.compare)) return;
  if (counter.copy && position(body, counter.copy) > position(body, t.compare)) return;
  if (tracing()) std::printf("induction always reached\n");
  if (census.exits) {
    if (tracing()) std::printf("loop has multiple exits\n");
    return;
  }
  if (!copyable(body)) return;
  int64_t ics = int64_t(body.ics.size());
  if (tracing()) std::printf("ICs in loop: %ld\n", long(ics));
  if (only_counter && tracing()) std::printf("induction variable only used as counter\n");
  wide c = step_value(counter.step);
  int flags = test_flags(t);
  operand start{};
  if (!t.end_constant || !start_value(loop, counter.step, counter.counter, &start)) {
    trace_values(&counter.counter, t, counter.step, flags);
    decide_nonconstant(loop, t, counter, flags, ics, c);
    return;
  }
  if (tracing()) std::printf("loop number determinable\n");
  trace_values(&start, t, counter.step, flags);
  wide s = value_of(start, t.typf), e = value_of(t.end, t.typf);
  // The distance to the first value that fails an ordered test: "i <= 9"
  // ends at 10 like "i < 10" (the simplification turns one into the other).
  wide dist = e - s + (t.cond == IC_BLE ? 1 : t.cond == IC_BGE ? -1 : 0);
  if (tracing()) std::printf("dist=%ld, step=%ld\n", long(dist), long(c));
  if (c == 0 || (c < 0 && dist >= 0) || (c > 0 && dist <= 0)) {
    warn_suspicious_loop(t.compare);
    return;
  }
  wide n = iteration_count(t.cond, s, e, c, range_of(t.typf));
  if (n < 1) return;
  decide_constant(loop, t, counter, only_counter, flags, ics, n, s, c);
}
