// Constant evaluation in the target's types and the folding of ICs whose
// operands are all constant, including decided comparisons and their
// branches; the list edits the simplification files share.
#include <cstdio>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace simplify_detail {

bool tracing() { return debug_mask & 1024; }

void trace_ic(const char *text, const IC *p) {
  std::printf("%s", text);
  print_IC(stdout, p);
}

// The three lists go with the IC, so a caller must fetch any neighbour it still needs before the
// call.
void delete_ic(IC *p) {
  myfree(p->change_list);
  myfree(p->use_list);
  myfree(p->call_list);
  p->change_list = p->use_list = p->call_list = nullptr;
  remove_IC(p);
}

// Only the links of the global list and first_ic are updated; the start of a flowgraph block is
// not. The links p had before are overwritten.
void insert_before(IC *at, IC *p) {
  p->next = at;
  p->prev = at->prev;
  if (at->prev) at->prev->next = p;
  else first_ic = p;
  at->prev = p;
}

// Mirror image of insert_before: last_ic moves when at was the tail, and block ends stay as they
// were.
void insert_after(IC *at, IC *p) {
  p->prev = at;
  p->next = at->next;
  if (at->next) at->next->prev = p;
  else last_ic = p;
  at->next = p;
}

// Ties following diagnostics to the position of p until clear_diag_ic is called, so the two calls
// belong in pairs.
void set_diag_ic(const IC *p) {
  diag_pos.have_ic = true;
  diag_pos.ic_line = p->line;
  diag_pos.ic_file = p->file;
}

void clear_diag_ic() { diag_pos.have_ic = false; }

}  // namespace simplify_detail

using namespace simplify_detail;

namespace {

constexpr int MSG_DIVISION_BY_ZERO = 210;

bool evaluable(int typf) {
  int c = type_code_of(typf);
  return is_scalar_code(c) || c == T_ENUM || c == T_MAXINT;
}

bool floating(int typf) { return is_float_code(type_code_of(typf)); }

// In these two codes typf is the type of the integer operand q2, while typf2 is the pointer type
// of q1 and of the result.
int pointer_ic(int code) { return code == IC_ADDI2P || code == IC_SUBIFP; }

// Type word of q2 for the evaluation.
int second_type(const IC *p) {
  // A shift count has a type of its own in typf2; reading it with the type of the shifted value
  // could misread it.
  return (p->code == IC_LSL || p->code == IC_LSR || p->code == IC_SUBPFP) ? p->typf2 : p->typf;
}

// For a conversion typf is the destination and typf2 the source type.
int first_type(const IC *p) { return (p->code == IC_CONVERT || pointer_ic(p->code)) ? p->typf2 : p->typf; }

int64_t type_bytes(int typf) {
  int c = type_code_of(typf);
  return c <= MAX_TYPE ? sizetab[c] : 0;
}

bool integer_divide(int code, int typf, const host_constant &a, const host_constant &b, const IC *p,
                    host_constant *r) {
  // A zero divisor is reported at the IC's source position and still counts as evaluated, with
  // result 0, so the IC is folded.
  if (b.u == 0) {
    set_diag_ic(p);
    error(MSG_DIVISION_BY_ZERO);
    clear_diag_ic();
    r->u = 0;
    return true;
  }
  if (typf & Q_UNSIGNED) {
    r->u = code == IC_DIV ? a.u / b.u : a.u % b.u;
  } else if (b.s == -1) {
    // The smallest 64-bit value divided by -1 overflows, which C++ leaves undefined for signed
    // operands. Unsigned negation wraps instead, and the remainder is 0 for any dividend.
    r->u = code == IC_DIV ? 0 - a.u : 0;
  } else {
    r->u = static_cast<uint64_t>(code == IC_DIV ? a.s / b.s : a.s % b.s);
  }
  return true;
}

bool evaluate_integer(const IC *p, const host_constant &a, const host_constant &b, host_constant *r) {
  int typf = p->typf;
  switch (p->code) {
    // The work is done on 64-bit unsigned values, where overflow wraps; the caller then stores the
    // result in its target type.
    case IC_OR: r->u = a.u | b.u; return true;
    case IC_EOR: r->u = a.u ^ b.u; return true;
    case IC_AND: r->u = a.u & b.u; return true;
    // The mask keeps the host shift below 64, since C++ does not define larger counts.
    case IC_LSL: r->u = a.u << (b.u & 63); return true;
    case IC_LSR:
      // Signedness selects the shift: -8 shifted right by 1 gives -4 when signed, while an
      // unsigned operand is filled with zeros.
      r->u = (typf & Q_UNSIGNED) ? a.u >> (b.u & 63) : static_cast<uint64_t>(a.s >> (b.u & 63));
      return true;
    case IC_ADD: case IC_ADDI2P: r->u = a.u + b.u; return true;
    case IC_SUB: case IC_SUBIFP: r->u = a.u - b.u; return true;
    case IC_MUL: r->u = a.u * b.u; return true;
    case IC_DIV: case IC_MOD: return integer_divide(p->code, typf, a, b, p, r);
    case IC_NOT: r->u = ~a.u; return true;
    case IC_NEG: r->u = 0 - a.u; return true;
    default: return false;
  }
}

bool evaluate_floating(const IC *p, const host_constant &a, const host_constant &b, double *r) {
  switch (p->code) {
    case IC_ADD: *r = a.d + b.d; return true;
    case IC_SUB: *r = a.d - b.d; return true;
    case IC_MUL: *r = a.d * b.d; return true;
    case IC_DIV:
      // A floating division by zero is not folded and stays in the program for run time.
      if (b.d == 0) return false;
      *r = a.d / b.d;
      return true;
    case IC_NEG: *r = -a.d; return true;
    default: return false;
  }
}

void become_move(IC *p, int typf, const const_record &value) {
  // The target z is kept. Since q1 is cleared before value is copied, value must not refer to p's
  // own operand; the callers pass a local record.
  p->code = IC_MOVE;
  p->typf = typf;
  p->typf2 = 0;
  p->q1 = operand{};
  p->q1.flags = OP_CONST;
  p->q1.val = value;
  p->q2 = operand{};
  p->q2.val.vmax = type_bytes(typf);
  if (tracing()) trace_ic("becomes\n", p);
}

int fold_convert(IC *p) {
  if (!evaluable(p->typf) || !evaluable(p->typf2)) return 0;
  host_constant a = read_constant_as(p->q1.val, p->typf2);
  const_record r;
  // Truth is decided on the source value before any conversion to integer: 0.5 becomes true,
  // although it would truncate to 0.
  if (p->typf & Q_BOOL) r = integer_constant(floating(p->typf2) ? a.d != 0 : a.u != 0, p->typf);  // any non-zero is true
  else if (floating(p->typf)) r = floating_constant(floating(p->typf2) ? a.d : ((p->typf2 & Q_UNSIGNED) ? double(a.u) : double(a.s)), p->typf);
  else if (floating(p->typf2)) {
    set_mirrors_double(a.d);
    store_constant(&r, p->typf);
  } else r = integer_constant(a.u, p->typf);
  if (tracing()) trace_ic("folding IC:\n", p);
  become_move(p, p->typf, r);
  return 1;
}

int fold_arithmetic(IC *p) {
  int result_type = pointer_ic(p->code) ? p->typf2 : p->typf;
  if (!evaluable(p->typf) || !evaluable(result_type)) return 0;
  host_constant a = read_constant_as(p->q1.val, first_type(p));
  host_constant b{};
  // IC_NOT and IC_NEG have no second operand; b then stays zero and is not used.
  if (p->q2.flags) b = read_constant_as(p->q2.val, second_type(p));
  const_record r;
  if (floating(p->typf) && !pointer_ic(p->code)) {
    double d;
    if (!evaluate_floating(p, a, b, &d)) return 0;
    r = floating_constant(d, p->typf);
  } else {
    if (floating(p->typf)) return 0;
    host_constant v{};
    // Up to here p is unchanged, so a code that cannot be evaluated leaves the IC as it was.
    if (!evaluate_integer(p, a, b, &v)) return 0;
    r = integer_constant(v.u, result_type);
  }
  if (tracing()) trace_ic("folding IC:\n", p);
  become_move(p, result_type, r);
  return 1;
}

// cc is negative, zero or positive like the order of the operands. Comparing 3 with 5 gives -1,
// which takes BLT, BLE and BNE. Other codes count as taken.
bool branch_taken(int code, int cc) {
  switch (code) {
    case IC_BEQ: return cc == 0;
    case IC_BNE: return cc != 0;
    case IC_BLT: return cc < 0;
    case IC_BGE: return cc >= 0;
    case IC_BLE: return cc <= 0;
    case IC_BGT: return cc > 0;
    default: return true;
  }
}

int condition_value(const IC *p) {
  host_constant a = read_constant_as(p->q1.val, p->typf);
  if (p->code == IC_TEST) return floating(p->typf) ? a.d != 0 : a.u != 0;
  host_constant b = read_constant_as(p->q2.val, p->typf);
  if (floating(p->typf)) return a.d < b.d ? -1 : a.d > b.d ? 1 : 0;
  // Pointers compare as unsigned, so a high address is not taken for a negative number.
  if ((p->typf & Q_UNSIGNED) || is_pointer_code(type_code_of(p->typf))) return a.u < b.u ? -1 : a.u > b.u ? 1 : 0;
  return a.s < b.s ? -1 : a.s > b.s ? 1 : 0;
}

IC *following_branch(IC *p) {
  // Register bookkeeping ICs may stand between a comparison and its branch and are skipped.
  IC *n = p->next;
  while (n && (n->code == IC_ALLOCREG || n->code == IC_FREEREG)) n = n->next;
  return n;
}

int fold_comparison(IC *p) {
  if (!evaluable(p->typf)) return 0;
  if (tracing()) trace_ic("folding IC:\n", p);
  int cc = condition_value(p);
  IC *b = following_branch(p);
  if (!b || !is_cond_branch_code(b->code)) {
    // With no conditional branch behind it, a comparison that writes z is still needed; one
    // without a target has no effect and becomes a NOP.
    if (p->z.flags) return 0;
    p->code = IC_NOP;
    p->q1 = p->q2 = operand{};
    return 1;
  }
  if (p->code == IC_TEST && !cc) cc = 0;
  if (tracing()) std::printf("(cc=%d; comparison eliminated)\n", cc);
  // From here p is gone, and the branch may go too. After a result of 1 a caller must not use p,
  // nor a successor saved beforehand, as that may be the deleted branch.
  delete_ic(p);
  if (!branch_taken(b->code, cc)) {
    if (tracing()) trace_ic("removed following branch:\n", b);
    delete_ic(b);
  } else {
    if (tracing()) trace_ic("changed following branch to BRA:\n", b);
    b->code = IC_BRA;
  }
  return 1;
}

}  // namespace

host_constant read_constant_as(const const_record &c, int typf) {
  // Loading overwrites the global mirrors, so the three views are copied out at once; a second
  // read then cannot disturb the first.
  load_constant(&c, typf);
  return host_constant{mirrors.vmax, mirrors.vumax, mirrors.vldouble};
}

const_record integer_constant(uint64_t value, int typf) {
  const_record r{};
  // The value passes through the global mirrors, so whatever an earlier load left there is lost.
  set_mirrors_unsigned(value);
  store_constant(&r, typf);
  return r;
}

const_record floating_constant(double value, int typf) {
  const_record r{};
  set_mirrors_double(value);
  store_constant(&r, typf);
  return r;
}

// With DREFOBJ set the constant is an address, and the value behind it is unknown here.
bool is_plain_constant(const operand &o) { return (o.flags & (OP_CONST | DREFOBJ)) == OP_CONST; }

int fold_ic(IC *p) {
  // A folded operation ends up as an IC_MOVE and must report no change when it is seen again,
  // because the scans repeat until nothing changes.
  if (p->code == IC_MOVE || p->code == IC_PUSH || p->code == IC_SUBPFP || p->code == IC_SETRETURN) return 0;
  if (!is_plain_constant(p->q1) || (p->q2.flags && !is_plain_constant(p->q2))) return 0;
  if (p->code == IC_CONVERT) return fold_convert(p);
  if (p->code == IC_TEST || p->code == IC_COMPARE) return fold_comparison(p);
  // The range tests rely on the numeric order of the IC codes; a code placed inside a range but
  // unknown to the evaluators is left unfolded.
  if ((p->code >= IC_OR && p->code <= IC_AND) || (p->code >= IC_LSL && p->code <= IC_MOD) || p->code == IC_NOT ||
      p->code == IC_NEG || pointer_ic(p->code)) {
    if (!p->z.flags) return 0;
    if (p->code != IC_NOT && p->code != IC_NEG && !p->q2.flags) return 0;
    return fold_arithmetic(p);
  }
  return 0;
}
