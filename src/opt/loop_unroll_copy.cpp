// Loop unrolling, the carrying out: the body of a loop (its ICs from the head
// label up to the closing comparison) is copied with fresh labels.  Complete
// unrolling replaces the loop by its copies; partial unrolling runs the
// remainder copies in the header and then a loop of `factor` copies; with a
// count known only at run time the header computes the distance to the end
// and jumps into a chain of remainder copies before the unrolled loop.
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "opt/loop.h"
#include "opt/loop_induction.h"
#include "opt/loop_unroll.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace loop_detail;

namespace {

// A stretch of ICs linked by next, first to last inclusive.
struct ic_range {
  IC *first, *last;
};

// A copy of the ICs first..last whose labels, and the branches to them, get
// fresh label numbers.
ic_range copy_range(IC *first, IC *last) {
  IC *after = last->next;
  last->next = nullptr;
  for (IC *p = first; p; p = p->next) p->copy = nullptr;
  IC *head = clone_ic_list(first);
  last->next = after;
  std::unordered_map<int, int> fresh;
  for (IC *p = head; p; p = p->next) {
    if (p->code != IC_LABEL) continue;
    int label = new_label();
    fresh[p->typf] = label;
    p->typf = label;
    p->marks &= ~IC_LOOP_MARK;
  }
  IC *end = head;
  for (IC *p = head; p; p = p->next) {
    end = p;
    if (!is_branch_code(p->code)) continue;
    auto it = fresh.find(p->typf);
    if (it != fresh.end()) p->typf = it->second;
  }
  return {head, end};
}

// Links the range in after `after` (null: at the head of the list), as part
// of block b; returns its last IC.
IC *insert_range(flowgraph *b, IC *after, ic_range r) {
  for (IC *p = r.first; p;) {
    IC *next = p == r.last ? nullptr : p->next;
    insert_IC_into_block(b, after, p);
    after = p;
    p = next;
  }
  return after;
}

// Frees an IC that is in no list, with the lists it owns.
void discard(IC *p) {
  myfree(p->change_list);
  myfree(p->use_list);
  myfree(p->call_list);
  p->change_list = p->use_list = p->call_list = nullptr;
  p->next = p->prev = nullptr;
  free_single_IC(p);
}

IC *insert_one(flowgraph *b, IC *after, IC *p) {
  insert_IC_into_block(b, after, p);
  return p;
}

// `times` copies of the body first..body_end after `after` in block b.
IC *insert_copies(flowgraph *b, IC *after, IC *first, IC *body_end, int64_t times) {
  if (tracing()) std::printf("copy_code %ld times\n", long(times));
  for (int64_t k = 0; k < times; ++k) after = insert_range(b, after, copy_range(first, body_end));
  return after;
}

void trace_labels(IC *first, IC *last) {
  if (!tracing()) return;
  int lo = 0, hi = 0;
  bool any = false;
  for (IC *p = first;; p = p->next) {
    if (p->code == IC_LABEL) {
      lo = any && lo < p->typf ? lo : p->typf;
      hi = any && hi > p->typf ? hi : p->typf;
      any = true;
    }
    if (p == last) break;
  }
  std::printf("firstl=%d, lastl=%d\n", lo, hi);
}

// ---- building ICs --------------------------------------------------------------------

IC *label_ic(int label, const IC *like) { return make_ic(IC_LABEL, label, 0, operand{}, operand{}, operand{}, like); }
IC *branch_ic(int code, int label, const IC *like) { return make_ic(code, label, 0, operand{}, operand{}, operand{}, like); }
IC *binary_ic(int code, int typf, const operand &a, const operand &b, const operand &z, const IC *like) {
  return make_ic(code, typf, 0, a, b, z, like);
}

// ---- the three kinds ---------------------------------------------------------------------

struct loop_ics {
  IC *first;      // the head label
  IC *body_end;   // the IC before the closing comparison
  IC *compare, *branch;
};

const IC *like_of(const loop_ics &l) { return l.compare; }

loop_ics loop_parts(const unroll_request &r) {
  IC *compare = closing_compare(r);
  return {r.head->start, compare->prev, compare, compare->next};
}

void remove_closing_test(const unroll_request &r, const loop_ics &l) {
  if (tracing()) std::printf("removing loop branch\n");
  remove_IC_from_block(r.last, l.branch);
  if (tracing()) std::printf("removing loop compare\n");
  remove_IC_from_block(r.last, l.compare);
}

// The step of a counter that the loop uses only for its exit test: the one
// IC of the body before the test naming the counter, "i = i + c" or
// "i = i - c".  Null when the loop no longer looks so.
IC *counting_step(const unroll_request &r, const loop_ics &l) {
  const var_desc *v = r.counter.v;
  const operand &tested = (r.flags & UR_SWAPPED) ? l.compare->q2 : l.compare->q1;
  if (!v || v != r.tested || !(tested.flags & OP_VAR) || tested.v != v) return nullptr;
  IC *step = nullptr;
  for (IC *p = l.first; p != l.compare; p = p->next) {
    bool names = ((p->q1.flags | p->q2.flags | p->z.flags) & OP_VAR) && (p->q1.v == v || p->q2.v == v || p->z.v == v);
    if (!names) continue;
    if (step || (p->code != IC_ADD && p->code != IC_SUB) || !(p->z.flags & OP_VAR) || (p->z.flags & DREFOBJ) ||
        p->z.v != v)
      return nullptr;
    step = p;
  }
  return step;
}

void unroll_completely(const unroll_request &r) {
  loop_ics l = loop_parts(r);
  if (tracing()) std::printf("unroll loop completely\n");
  insert_copies(r.last, l.body_end, l.first, l.body_end, r.count - 1);
  remove_closing_test(r, l);
  l.first->marks &= ~IC_LOOP_MARK;
}

void unroll_partially(const unroll_request &r) {
  loop_ics l = loop_parts(r);
  int64_t rest = r.count % r.factor;
  if (r.count < r.factor) ierror(0);
  if (tracing()) std::printf("unroll loop partially, n=%ld,r=%ld\n", long(r.count), long(rest));
  l.branch->marks |= IC_UNROLLED;
  IC *step = r.scale_step ? counting_step(r, l) : nullptr;
  if (rest) insert_copies(r.header, l.first->prev, l.first, l.body_end, rest);
  if (!step) {
    insert_copies(r.last, l.body_end, l.first, l.body_end, r.factor - 1);
    return;
  }
  // Only the counter's own step remains, adding all the steps of the group.
  if (tracing()) std::printf("copy_code %ld times\n", long(r.factor - 1));
  IC *at = l.body_end;
  for (int64_t k = 1; k < r.factor; ++k) {
    ic_range c = copy_range(l.first, l.body_end);
    IC *copied = step->copy;
    if (!copied || copied == c.first) ierror(0);  // the head label comes first
    if (copied == c.last) c.last = copied->prev;
    if (copied->prev) copied->prev->next = copied->next;
    if (copied->next) copied->next->prev = copied->prev;
    discard(copied);
    at = insert_range(r.last, at, c);
  }
  operand counter = step->z;
  step->code = IC_ADD;
  step->q1 = counter;
  step->q2 = constant_operand(r.step * r.factor, step->typf);
}

// The exit test read as "var cond end" with the variable on the left.
struct counting_test {
  operand var, end;
  int cond;
  int typf;
};

// False when the test no longer reads the variable the analysis saw.
bool read_counting_test(const unroll_request &r, const loop_ics &l, counting_test &t) {
  t.typf = l.compare->typf;
  t.cond = l.branch->code;
  if (l.compare->code == IC_TEST) {
    t.var = l.compare->q1;
    t.end = constant_operand(0, t.typf);
  } else if (r.flags & UR_SWAPPED) {
    t.var = l.compare->q2;
    t.end = l.compare->q1;
    t.cond = t.cond == IC_BLT ? IC_BGT : t.cond == IC_BGT ? IC_BLT : t.cond == IC_BLE ? IC_BGE : t.cond == IC_BGE ? IC_BLE : t.cond;
  } else {
    t.var = l.compare->q1;
    t.end = l.compare->q2;
  }
  if (!(t.var.flags & OP_VAR) || t.var.v != r.tested) return false;
  t.var = r.counter;
  return true;
}

// The end the counter reaches exactly: one past an inclusive constant end.
operand exclusive_end(const counting_test &t, bool up) {
  if (t.cond != IC_BLE && t.cond != IC_BGE) return t.end;
  if (!is_plain_constant(t.end)) ierror(0);
  host_constant h = read_constant_as(t.end.val, t.typf);
  int64_t e = (t.typf & Q_UNSIGNED) ? int64_t(h.u) : h.s;
  return constant_operand(up ? e + 1 : e - 1, t.typf);
}

// The header, for a loop "var < end" stepped by one (or "var > end" stepped
// by minus one), becomes:
//     if !(var < end) { one copy; if the loop's test fails goto exit }
//   norm:
//     t = (end - var) & (factor - 1)        the iterations beyond whole groups
//     dispatch on t: 0 to the loop, k to the chain entry k
//   entry factor-1: copy ... entry 1: copy
//     if the loop's test fails goto exit
//   loop: factor copies, the loop's test back to loop
//   exit:
bool unroll_nonconstant(const unroll_request &r) {
  loop_ics l = loop_parts(r);
  counting_test t{};
  if (!read_counting_test(r, l, t)) return false;
  if (tracing()) std::printf("unrolling non-constant loop\n");
  bool up = r.step > 0;
  operand end = exclusive_end(t, up);
  int utypf = type_code_of(t.typf) | Q_UNSIGNED;
  int norm = new_label(), exit = new_label();
  flowgraph *hb = r.header;
  const IC *like = l.compare;

  IC *exit_label = label_ic(exit, like);
  insert_IC_into_block(r.last->fallthrough ? r.last->fallthrough : r.last, l.branch, exit_label);

  IC *at = l.first->prev;
  at = insert_one(hb, at, binary_ic(IC_COMPARE, t.typf, t.var, end, operand{}, like));
  at = insert_one(hb, at, branch_ic(up ? IC_BLT : IC_BGT, norm, like));
  at = insert_copies(hb, at, l.first, l.body_end, 1);
  ic_range test = copy_range(l.compare, l.branch);
  test.last->typf = norm;
  at = insert_range(hb, at, test);
  at = insert_one(hb, at, branch_ic(IC_BRA, exit, like));
  at = insert_one(hb, at, label_ic(norm, like));

  operand rest{};
  rest.flags = OP_VAR;
  rest.v = new_temporary(utypf, nullptr);
  at = insert_one(hb, at, binary_ic(IC_SUB, utypf, up ? end : t.var, up ? t.var : end, rest, like));
  at = insert_one(hb, at, binary_ic(IC_AND, utypf, rest, constant_operand(r.factor - 1, utypf), rest, like));
  std::vector<int> entries(size_t(r.factor), 0);
  for (int64_t k = 0; k < r.factor - 1; ++k) {
    entries[size_t(k)] = k == 0 ? l.first->typf : new_label();
    at = insert_one(hb, at, binary_ic(IC_COMPARE, utypf, rest, constant_operand(k, utypf), operand{}, like));
    at = insert_one(hb, at, branch_ic(IC_BEQ, entries[size_t(k)], like));
  }
  for (int64_t k = r.factor - 1; k >= 1; --k) {
    if (k < r.factor - 1) at = insert_one(hb, at, label_ic(entries[size_t(k)], like));
    at = insert_copies(hb, at, l.first, l.body_end, 1);
  }
  at = insert_range(hb, at, copy_range(l.compare, l.branch));
  insert_one(hb, at, branch_ic(IC_BRA, exit, like));
  insert_copies(r.last, l.body_end, l.first, l.body_end, r.factor - 1);
  l.branch->marks |= IC_UNROLLED;
  return true;
}

// The counter of a loop that uses it only for its exit test runs down:
//     header: i = count       loop: ... i = i - 1 ... if (i != 0) loop
//     after the loop: i = its final value
// False (nothing changed) when the loop no longer reads and steps the counter
// the analysis saw and nothing else.
bool reverse_loop(const unroll_request &r) {
  loop_ics l = loop_parts(r);
  IC *step = counting_step(r, l);
  if (!step) return false;
  if (tracing()) std::printf("reversing loop\n");
  operand counter = r.counter;
  IC *start = make_move(r.typf, constant_operand(r.count, r.typf), counter, like_of(l));
  insert_IC_into_block(r.header, l.first->prev, start);
  step->code = IC_SUB;
  step->q1 = counter;
  step->q2 = constant_operand(1, r.typf);
  step->z = counter;
  step->typf = r.typf;
  step->typf2 = 0;
  l.compare->code = IC_TEST;
  l.compare->q1 = counter;
  l.compare->q2 = operand{};
  l.branch->code = IC_BNE;
  IC *last_value = make_move(r.typf, constant_operand(r.final, r.typf), counter, like_of(l));
  insert_IC_into_block(r.last->fallthrough ? r.last->fallthrough : r.last, l.branch, last_value);
  return true;
}

}  // namespace

IC *loop_detail::closing_compare(const unroll_request &r) {
  IC *branch = r.last->end;
  if (!branch || !is_cond_branch_code(branch->code)) ierror(0);
  IC *head = r.head->start;
  if (!head || head->code != IC_LABEL || head->typf != branch->typf) ierror(0);
  IC *compare = branch->prev;
  if (!compare || (compare->code != IC_COMPARE && compare->code != IC_TEST) || compare == head) ierror(0);
  return compare;
}

uint32_t loop_detail::carry_out_unrolls(flowgraph *) {
  uint32_t changes = 0;
  for (const unroll_request &r : unroll_state.requests) {
    loop_ics l = loop_parts(r);
    trace_labels(l.first, l.branch);
    if (r.reverse) {
      if (reverse_loop(r)) changes |= 1;
    } else if (r.flags & UR_COMPLETE) {
      unroll_completely(r);
      changes |= 1;
    } else if (r.flags & UR_PARTIAL) {
      unroll_partially(r);
      changes |= 1;
    } else if ((r.flags & UR_NONCONSTANT) && unroll_nonconstant(r)) {
      changes |= 3;
    }
  }
  unroll_state.requests.clear();
  return changes;
}
