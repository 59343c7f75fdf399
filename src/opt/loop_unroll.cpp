// Loop unrolling, the analysis: a loop qualifies when its only backward
// branch closes it with a test of a counting variable (stepped by a constant
// once per iteration) against a constant or loop-invariant end.  The start
// value comes from the definitions that reach the loop header; with start,
// end and step known the iteration count decides between complete and
// partial unrolling (or, for a loop that stays and uses its counter for
// nothing else, counting down to zero), otherwise -unroll-all allows
// unrolling with a count computed at run time.  The decision is recorded as
// a request.
#include <cstdio>
#include <cstring>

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
  wide_int lo, hi;
};

value_range range_of(int typf) {
  int bits = int(sizetab[type_code_of(typf)] * char_bit);
  if (typf & Q_UNSIGNED) return {0, (wide_int(1) << bits) - 1};
  return {-(wide_int(1) << (bits - 1)), (wide_int(1) << (bits - 1)) - 1};
}

wide_int value_of(const operand &o, int typf) {
  host_constant h = read_constant_as(o.val, typf);
  return (typf & Q_UNSIGNED) ? wide_int(h.u) : wide_int(h.s);
}

bool holds(int cond, wide_int v, wide_int e) {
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
wide_int iteration_count(int cond, wide_int s, wide_int e, wide_int c, value_range r) {
  wide_int n;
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
  wide_int last = s + n * c;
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

// However large -unroll-size is, no loop grows past this many ICs, so that
// an absurd limit cannot exhaust the memory.
constexpr int64_t MAX_UNROLLED_ICS = int64_t(1) << 13;

int64_t unroll_limit() { return unroll_size < MAX_UNROLLED_ICS ? unroll_size : MAX_UNROLLED_ICS; }

// Copies of the body that fit the limit beside a remainder of as many.
int64_t partial_factor(int64_t ics) { return (unroll_limit() - ics - 2) / (2 * ics); }

unroll_request &add_request(const loop_range &loop, int flags, int64_t count, int64_t factor, wide_int step,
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
void decide_reversal(const loop_range &loop, const exit_test &t, const counter_info &c, int flags, wide_int n, wide_int s,
                     wide_int step) {
  wide_int e = value_of(t.end, t.typf);
  if (t.cond == IC_BNE && e == 0 && step == -1) return;
  if (n > range_of(t.typf).hi || n > range_of(c.step->typf).hi) return;
  unroll_request &r = add_request(loop, flags, int64_t(n), 0, step, &c.counter, t.var.v);
  r.reverse = true;
  r.final = int64_t(s + n * step);
  r.typf = c.step->typf;
}

void decide_constant(const loop_range &loop, const exit_test &t, const counter_info &c, bool only_counter, int flags,
                     int64_t ics, wide_int n, wide_int s, wide_int step) {
  if (tracing()) std::printf("loop is executed %ld times\n", long(n));
  // A loop that unrolling made has had its share of the limit.
  if (t.branch->marks & IC_UNROLLED) {
    if (only_counter) decide_reversal(loop, t, c, flags, n, s, step);
    return;
  }
  if (unroll_limit() > 0 && n * ics <= unroll_limit()) {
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
                        wide_int step) {
  if (!unroll_all || t.cond == IC_BEQ || t.cond == IC_BNE || (t.branch->marks & IC_UNROLLED)) return;
  bool up = step == 1 && (t.cond == IC_BLT || (t.cond == IC_BLE && t.end_constant));
  bool down = step == -1 && (t.cond == IC_BGT || (t.cond == IC_BGE && t.end_constant));
  if (!up && !down) return;
  if (t.end_constant && (t.cond == IC_BLE || t.cond == IC_BGE)) {
    value_range r = range_of(t.typf);
    wide_int e = value_of(t.end, t.typf);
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
  wide_int c = step_value(counter.step);
  int flags = test_flags(t);
  operand start{};
  if (!t.end_constant || !start_value(loop, counter.step, counter.counter, &start)) {
    trace_values(&counter.counter, t, counter.step, flags);
    decide_nonconstant(loop, t, counter, flags, ics, c);
    return;
  }
  if (tracing()) std::printf("loop number determinable\n");
  trace_values(&start, t, counter.step, flags);
  wide_int s = value_of(start, t.typf), e = value_of(t.end, t.typf);
  // The distance to the first value that fails an ordered test: "i <= 9"
  // ends at 10 like "i < 10" (the simplification turns one into the other).
  wide_int dist = e - s + (t.cond == IC_BLE ? 1 : t.cond == IC_BGE ? -1 : 0);
  if (tracing()) std::printf("dist=%ld, step=%ld\n", long(dist), long(c));
  if (c == 0 || (c < 0 && dist >= 0) || (c > 0 && dist <= 0)) {
    warn_suspicious_loop(t.compare);
    return;
  }
  wide_int n = iteration_count(t.cond, s, e, c, range_of(t.typf));
  if (n < 1) return;
  decide_constant(loop, t, counter, only_counter, flags, ics, n, s, c);
}
