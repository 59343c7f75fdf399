// The simplification scan: every IC in turn gets the first local rewrite
// that matches; the scan repeats until nothing changes.
#include <cstdio>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

// Rewrites the IC list in place by matching small patterns of one to three neighbouring ICs.
// simplify_ics repeats scan_once until a scan changes nothing; scan_once walks the list from
// first_ic and tries the functions of the rewrites table in order on the current IC. Each function
// either refuses with none() or edits the list and returns with changed_at() the IC to visit next,
// often the same one, so that one rewrite can prepare the next. Constants are moved into q2 and
// subtractions turned into additions early, because the later patterns look for that form. The IC
// and call counts left in simplify_state are taken anew at the end of each scan.
simplify_state_t simplify_state;

using namespace simplify_detail;

namespace {

constexpr int MSG_SUSPICIOUS_LOOP = 208;
constexpr int MSG_DIVISION_BY_ZERO = 210;

// Where the scan goes on after a rewrite: `next` is visited next.
struct outcome {
  // Tells a refusal from a rewrite, since next alone cannot: a null next with changed set means
  // that the rewrite reached the end of the list.
  bool changed;
  IC *next;
};
outcome none() { return {false, nullptr}; }
// The IC passed must still be in the list, so a rewrite that deletes p has to read p->next before
// delete_ic.
outcome changed_at(IC *next) { return {true, next}; }

int code_of(const IC *p) { return type_code_of(p->typf); }
bool integer_ic(const IC *p) { return is_integer_code(code_of(p)); }
bool floating_ic(const IC *p) { return is_float_code(code_of(p)); }
// Gives 0 for a type code beyond MAX_TYPE, which keeps the index within sizetab.
int64_t type_bytes(int typf) {
  int c = type_code_of(typf);
  return c <= MAX_TYPE ? sizetab[c] : 0;
}

// A shift count has a type of its own, in typf2; with other operations q2 has the type of the
// operation. Reading a count with typf could pick the wrong member of the constant.
host_constant q2_value(const IC *p) {
  int t = (p->code == IC_LSL || p->code == IC_LSR) ? p->typf2 : p->typf;
  return read_constant_as(p->q2.val, t);
}

// False for floating types even if the value matches. That matters for x + 0.0, which is not an
// identity: with x = -0.0 the sum is +0.0.
bool q2_is(const IC *p, int64_t v) {
  if (!is_plain_constant(p->q2) || !integer_ic(p)) return false;
  return q2_value(p).s == v;
}

// q2 is the constant with every bit of the type set.
bool q2_all_ones(const IC *p) {
  if (!is_plain_constant(p->q2) || !integer_ic(p)) return false;
  int64_t bits = type_bytes(p->typf) * char_bit;
  // Only the bits of the type count: with 16 bits the mask is 65535, whatever stands above them in
  // u. The 64-bit case is separate because shifting a uint64_t by 64 is undefined.
  uint64_t mask = bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << bits) - 1);
  return (q2_value(p).u & mask) == mask;
}

bool commutative(int code) {
  return code == IC_OR || code == IC_EOR || code == IC_AND || code == IC_ADD || code == IC_MUL;
}

// Turns p into a move that keeps its target z. source may refer to p's own q1 or q2, as in
// identities(), so it has to be copied before q2 is cleared. A move carries its size in bytes in
// q2.val.vmax, which is why q2 is not left empty.
void make_move(IC *p, const operand &source, int typf) {
  p->code = IC_MOVE;
  p->typf = typf;
  p->typf2 = 0;
  p->q1 = source;
  p->q2 = operand{};
  p->q2.val.vmax = type_bytes(typf);
}

// The constant is built in p's own type, so p->typf must still be the type of the result when this
// is called.
void make_move_of(IC *p, int64_t value) {
  operand c{};
  c.flags = OP_CONST;
  c.val = integer_constant(uint64_t(value), p->typf);
  make_move(p, c, p->typf);
}

// ---- 1, 2: nops and endless loops --------------------------------------------------

outcome remove_nop(IC *p) {
  // A nop that still has an operand is kept; only an entirely empty one goes.
  if (p->code != IC_NOP || p->q1.flags || p->q2.flags || p->z.flags) return none();
  if (tracing()) std::printf("removing nop\n");
  IC *next = p->next;
  delete_ic(p);
  return changed_at(next);
}

void warn_endless_loop(IC *p) {
  // The typf of a label and of a branch holds the label number, so equal values mean a label whose
  // very next IC jumps back to it. The list is not changed. Clearing the flag limits the warning
  // to one, although later scans meet the same loop again.
  if (p->code != IC_LABEL || !p->next || p->next->code != IC_BRA || p->next->typf != p->typf) return;
  if (!opt_state.warn_suspicious_loop) return;
  opt_state.warn_suspicious_loop = false;
  set_diag_ic(p);
  error(MSG_SUSPICIOUS_LOOP);
  clear_diag_ic();
}

// ---- 3: comparisons with small constants ----------------------------------------------

struct compare_rewrite {
  // A row applies only if signedness, constant and branch all agree. Signed x >= 1 is x > 0, and
  // unsigned x < 1 is x == 0, so the comparison can be made with 0. Unsigned x < 0 cannot hold, so
  // its branch goes, while unsigned x >= 0 holds for any x and becomes an unconditional branch.
  bool is_unsigned;
  int64_t constant;
  int branch;
  int new_branch;   // 0: the branch goes
  const char *text;
};
const compare_rewrite compare_rewrites[] = {
    {false, 1, IC_BGE, IC_BGT, "cmp #1 replaced by cmp #0(1)\n"},
    {false, 1, IC_BLT, IC_BLE, "cmp #1 replaced by cmp #0(2)\n"},
    {true, 1, IC_BLT, IC_BEQ, "cmp uns,#1; blt to cmp #0;beq\n"},
    {true, 1, IC_BGE, IC_BNE, "cmp uns,#1; bge to cmp #0;bne\n"},
    {false, -1, IC_BGT, IC_BGE, "cmp #-1 replaced by cmp #0(1)\n"},
    {false, -1, IC_BLE, IC_BLT, "cmp #-1 replaced by cmp #0\n(2)"},
    {true, 0, IC_BLT, 0, "cmp uns,#0; blt eliminated\n"},
    {true, 0, IC_BGE, IC_BRA, "cmp uns,#0; bge to bra\n"},
    {true, 0, IC_BLE, IC_BEQ, "cmp uns,#0; ble to beq\n"},
    {true, 0, IC_BGT, IC_BNE, "cmp uns,#0; bgt to bne\n"},
};

// A second conditional branch after b reads the same comparison: rewrites
// that change the comparison or only look at b leave such pairs alone.
bool reads_flags_again(const IC *b) {
  // Register allocation markers between the branches do not touch the comparison's result, so they
  // are stepped over.
  const IC *n = b->next;
  while (n && (n->code == IC_ALLOCREG || n->code == IC_FREEREG)) n = n->next;
  return n && is_cond_branch_code(n->code);
}

outcome normalise_compare(IC *p) {
  // A comparison with a target in z is left alone, since its result is not tied to the branch that
  // follows.
  if (p->code != IC_COMPARE || !integer_ic(p) || !is_plain_constant(p->q2) || p->z.flags) return none();
  IC *b = p->next;
  // Changing the constant from 1 to 0 changes the outcome for other conditions too. A second
  // branch on the same comparison would then be decided wrongly, as only b gets a new condition.
  if (!b || !is_cond_branch_code(b->code) || reads_flags_again(b)) return none();
  bool uns = (p->typf & Q_UNSIGNED) != 0;
  int64_t v = uns ? int64_t(read_constant_as(p->q2.val, p->typf).u) : read_constant_as(p->q2.val, p->typf).s;
  for (const compare_rewrite &r : compare_rewrites) {
    if (r.is_unsigned != uns || r.constant != v || r.branch != b->code) continue;
    if (tracing()) std::printf("%s", r.text);
    // Read before b may be deleted. The comparison itself stays in the list even when its branch
    // has gone or become a bra; remove_useless_branch drops it in the next scan if nothing else
    // reads it.
    IC *next = b->next;
    if (r.constant != 0) p->q2.val = integer_constant(0, p->typf);
    if (r.new_branch) {
      b->code = r.new_branch;
      next = b;
    } else {
      delete_ic(b);
    }
    return changed_at(next);
  }
  return none();
}

// ---- 4: branches that do nothing, comparisons without branch ----------------------------

IC *next_real(IC *p) {
  // The next IC that is not a register allocation marker, or null at the end of the list.
  IC *n = p->next;
  while (n && (n->code == IC_ALLOCREG || n->code == IC_FREEREG)) n = n->next;
  return n;
}

outcome remove_useless_branch(IC *p) {
  if (is_cond_branch_code(p->code)) {
    IC *n = p->next;
    // Both ways lead to the same label, so the condition does not matter. The comparison before it
    // lies behind the scan position and is looked at again in the next scan.
    if (!n || n->code != IC_BRA || n->typf != p->typf) return none();
    if (tracing()) std::printf("removing bcc followed by bra\n");
    delete_ic(p);
    return changed_at(n);
  }
  if ((p->code != IC_COMPARE && p->code != IC_TEST) || p->z.flags) return none();
  IC *n = next_real(p);
  // A label may bring a branch that reads this comparison on the fall-through path.
  while (n && n->code == IC_LABEL) {
    // Looks through a run of labels, not just one. If a conditional branch follows any of them,
    // control falling through from p still needs the result, so the comparison stays.
    IC *after = next_real(n);
    if (after && is_cond_branch_code(after->code)) return none();
    n = after;
  }
  if (n && is_cond_branch_code(n->code)) return none();
  // A comparison nobody reads still performs its volatile accesses, so such an IC has to stay.
  if (ic_is_volatile(p)) return none();
  if (tracing()) trace_ic("removing comparison:\n", p);
  IC *next = p->next;
  delete_ic(p);
  return changed_at(next);
}

// ---- 5: folding -------------------------------------------------------------------------

outcome fold(IC *p) {
  // q2 may be missing, as with a unary operation, but if present it must be constant too.
  if (!is_plain_constant(p->q1) || (p->q2.flags && !is_plain_constant(p->q2))) return none();
  IC *after = p->next;
  if (p->code == IC_TEST || p->code == IC_COMPARE) {
    // For a comparison the scan resumes after the IC that follows it, usually its branch, so it
    // holds no pointer to either when fold_ic has worked on them. Two branches on one comparison
    // are refused, as in normalise_compare.
    IC *b = next_real(p);
    if (b && is_cond_branch_code(b->code) && reads_flags_again(b)) return none();
    after = b ? b->next : nullptr;
  }
  if (!fold_ic(p)) return none();
  return changed_at(after);
}

// ---- 6 to 11: algebra ---------------------------------------------------------------

outcome swap_commutative(IC *p) {
  // Brings 3 + x into the form x + 3, since the later rewrites look for a constant in q2 only. Two
  // constants are refused: swapping them would match again on each visit and the scan would not
  // end.
  if (!commutative(p->code) || !is_plain_constant(p->q1) || !p->q2.flags || is_plain_constant(p->q2)) return none();
  operand t = p->q1;
  p->q1 = p->q2;
  p->q2 = t;
  if (tracing()) trace_ic("swapped commutative op:\n", p);
  return changed_at(p);
}

outcome negate_by_minus_one(IC *p) {
  if (p->code != IC_MUL && p->code != IC_DIV) return none();
  if (!is_plain_constant(p->q2) || is_plain_constant(p->q1)) return none();
  bool minus_one = false;
  // Unsigned types are left out. A constant q1 is left to fold().
  if (integer_ic(p)) minus_one = !(p->typf & Q_UNSIGNED) && q2_value(p).s == -1;
  else if (floating_ic(p)) minus_one = read_constant_as(p->q2.val, p->typf).d == -1.0;
  if (!minus_one) return none();
  p->code = IC_NEG;
  p->q2 = operand{};
  if (tracing()) trace_ic("MULT/DIV with (-1) converted to MINUS:\n", p);
  return changed_at(p);
}

outcome oversized_shift(IC *p) {
  if ((p->code != IC_LSL && p->code != IC_LSR) || !integer_ic(p) || !is_plain_constant(p->q2)) return none();
  if (!is_integer_code(type_code_of(p->typf2))) return none();
  // Only counts of at least the width get past the next tests; negative ones are left as they are.
  // A signed 16-bit value shifted right by 20 becomes a shift by 15, which already fills the
  // result with the sign bit.
  int64_t width = type_bytes(p->typf) * char_bit;
  host_constant c = q2_value(p);
  if (c.s < width && c.s >= 0) return none();
  if (c.s < 0) return none();
  // An unsigned right shift moves every bit out, like a left shift (a narrowed
  // char shift by 8 to 15 of a promoted value is well defined and gives 0);
  // only a signed one keeps copies of the sign bit.
  if (p->code == IC_LSL || (p->typf & Q_UNSIGNED)) {
    make_move_of(p, 0);
    if (tracing()) trace_ic("lshift converted to ASSIGN 0:\n", p);
  } else {
    if (c.s == width - 1) return none();
    p->q2.val = integer_constant(uint64_t(width - 1), p->typf2);
    if (tracing()) trace_ic("rshift changed to maxlength:\n", p);
  }
  return changed_at(p);
}

outcome sub_to_add(IC *p) {
  // Lets associativity and fold_address_constant, which know IC_ADD but not IC_SUB, see
  // subtractions as well.
  if (p->code != IC_SUB || !is_plain_constant(p->q2) || is_plain_constant(p->q1)) return none();
  if (integer_ic(p)) {
    // The negation is done in unsigned arithmetic, where it wraps without overflow: x - 1 in an
    // unsigned 16-bit type becomes x + 65535, which gives the same 16 bits.
    p->q2.val = integer_constant(0 - q2_value(p).u, p->typf);
  } else if (floating_ic(p)) {
    p->q2.val = floating_constant(-read_constant_as(p->q2.val, p->typf).d, p->typf);
  } else {
    return none();
  }
  p->code = IC_ADD;
  if (tracing()) trace_ic("SUB converted to ADD:\n", p);
  return changed_at(p);
}

// True when the result equals q1. The constant is looked for in q2 only, which relies on
// swap_commutative having run first for operations that commute.
bool identity(const IC *p) {
  switch (p->code) {
    case IC_ADD: case IC_SUB: case IC_OR: case IC_EOR: case IC_LSL: case IC_LSR: return q2_is(p, 0);
    case IC_MUL: case IC_DIV: return q2_is(p, 1);
    case IC_AND: return q2_all_ones(p);
    default: return false;
  }
}

// x * 0, x & 0 and x % 1 give 0 whatever x is. The caller checks for volatile operands, because
// here, unlike with identity(), the read of q1 disappears.
bool zero_result(const IC *p) {
  switch (p->code) {
    case IC_MUL: case IC_AND: return q2_is(p, 0);
    case IC_MOD: return q2_is(p, 1);
    default: return false;
  }
}

outcome identities(IC *p) {
  // ICs with a constant q1 belong to fold(); without a target in z there is nothing to assign to.
  if (!p->z.flags || is_plain_constant(p->q1) || !p->q1.flags) return none();
  if ((p->code == IC_DIV || p->code == IC_MOD) && q2_is(p, 0)) {
    set_diag_ic(p);
    error(MSG_DIVISION_BY_ZERO);
    clear_diag_ic();
    // The IC becomes a move after the error, so the same division is not reported again on the
    // next visit.
    make_move_of(p, 0);
    if (tracing()) trace_ic("operation converted to ASSIGN 0:\n", p);
    return changed_at(p);
  }
  if (identity(p)) {
    make_move(p, p->q1, p->typf);
    if (tracing()) trace_ic("operation converted to simple assignment:\n", p);
    return changed_at(p);
  }
  if (zero_result(p) && !ic_is_volatile(p)) {
    make_move_of(p, 0);
    if (tracing()) trace_ic("operation converted to ASSIGN 0:\n", p);
    return changed_at(p);
  }
  return none();
}

outcome self_operations(IC *p) {
  if (p->code != IC_SUB && p->code != IC_DIV && p->code != IC_MOD) return none();
  // Integers only: with floating types x - x and x / x are NaN when x is a NaN or infinite.
  // Volatile operands are refused since two reads may give different values.
  if (!integer_ic(p) || (p->q1.flags & (OP_VAR | DREFOBJ | VARADR)) != OP_VAR || ic_is_volatile(p)) return none();
  if (!same_operand(&p->q1, &p->q2)) return none();
  // x / x becomes 1 without a test for x == 0, where the division is undefined in C.
  make_move_of(p, p->code == IC_DIV ? 1 : 0);
  if (tracing()) trace_ic("i-i, i/i, i%i converted to ASSIGN 0/1:\n", p);
  return changed_at(p);
}

// ---- 12: associativity ----------------------------------------------------------------

outcome associativity(IC *p) {
  if (p->code != IC_ADD && p->code != IC_MUL) return none();
  if (!is_plain_constant(p->q2) || !(p->q1.flags & OP_VAR) || (p->q1.flags & DREFOBJ)) return none();
  // Regrouping floating constants changes the rounding, so it needs fp_associative.
  if (!integer_ic(p) && !(floating_ic(p) && fp_associative)) return none();
  IC *a = p->prev;
  if (!a || a->code != p->code || a->typf != p->typf || !is_plain_constant(a->q2) || !a->q1.flags) return none();
  // Works on t = x + 3; y = t + 4, which becomes y = x + 7. The first IC must not write its own
  // operand: after t = t + 3, reading t in the second IC gives the new value, and t + 7 would
  // count the 3 twice.
  if (!same_operand(&a->z, &p->q1) || (a->z.flags & DREFOBJ) || same_operand(&a->q1, &a->z)) return none();
  if (is_plain_constant(a->q1) || (a->q1.flags & DREFOBJ) || ic_is_volatile(a) || ic_is_volatile(p)) return none();
  if (tracing()) {
    trace_ic(p->code == IC_ADD ? "using associativity(1) with:\n" : "using associativity(2) with:\n", a);
    print_IC(stdout, p);
  }
  host_constant c1 = read_constant_as(a->q2.val, p->typf), c2 = read_constant_as(p->q2.val, p->typf);
  if (floating_ic(p)) p->q2.val = floating_constant(p->code == IC_ADD ? c1.d + c2.d : c1.d * c2.d, p->typf);
  else p->q2.val = integer_constant(p->code == IC_ADD ? c1.u + c2.u : c1.u * c2.u, p->typf);
  p->q1 = a->q1;
  // A named variable may be read later, so its assignment stays; only that of a scratch temporary
  // goes. It also stays if p writes the same temporary. Deleting a leaves the scan intact, since
  // that stands at p.
  if ((a->z.flags & OP_SCRATCH) && !same_operand(&a->z, &p->z)) {
    if (tracing()) std::printf("must remove first operation\n");
    delete_ic(a);
  }
  return changed_at(p);
}

// ---- 13: address constants ------------------------------------------------------------

bool is_address_constant(const operand &o) { return (o.flags & (OP_VAR | VARADR | DREFOBJ)) == (OP_VAR | VARADR); }

// The offset of an address constant, reduced to the width of the address
// arithmetic of a value of type word typ (at most the 24 bits of an address):
// an index computed in wrapping arithmetic (u - 39990u) may leave a multiple
// of the address space in the offset, which the assembler cannot place.  Of
// the equivalent offsets, one that stays within the object is kept, else a
// small negative one.
int64_t wrapped_address_offset(int64_t offset, int typ, const var_desc *v) {
  int64_t bytes = sizetab[type_code_of(typ)];
  // Sizes other than 1, 2 or 3 bytes are handled as 3, the width of an address.
  if (bytes <= 0 || bytes > 3) bytes = 3;
  int bits = int(bytes) * 8;
  uint64_t mask = (uint64_t{1} << bits) - 1;
  int64_t r = int64_t(uint64_t(offset) & mask);
  // With 16 bits, 10 is returned at once. 65546 reduces to 10. -2 reduces to 65534, which is kept
  // if the object is at least that large; otherwise it is in the upper half and becomes 65534 -
  // 65536 = -2.
  if (offset >= 0 && offset == r) return offset;
  int64_t object = v && v->vtyp ? type_size(v->vtyp) : 0;
  if (r <= object || r < (int64_t{1} << (bits - 1))) return r;
  return r - (int64_t{1} << bits);
}

outcome fold_address_constant(IC *p) {
  // In the pointer operations typf is the type of the integer operand and typf2 that of the
  // pointer, so the constant is read with the first and the move made with the second. For a plain
  // IC_ADD typf serves for both.
  bool pointer = p->code == IC_ADDI2P || p->code == IC_SUBIFP;
  if (!pointer && p->code != IC_ADD) return none();
  if (!is_address_constant(p->q1) || !is_plain_constant(p->q2)) return none();
  if (!is_integer_code(code_of(p))) return none();
  int64_t offset = read_constant_as(p->q2.val, p->typf).s;
  if (p->code == IC_SUBIFP) offset = -offset;
  operand a = p->q1;
  // Adding 6 to the address of a variable plus 4 gives the address plus 10. The sum is formed
  // unsigned to keep clear of signed overflow.
  a.val.vmax = wrapped_address_offset(int64_t(uint64_t(a.val.vmax) + uint64_t(offset)),
                                      pointer ? p->typf2 : p->typf, a.v);
  if (pointer) {
    if (tracing()) std::printf("rearranging ADDI2P to fold VARADR+const\n");
    make_move(p, a, p->typf2);
  } else {
    make_move(p, a, p->typf);
    if (tracing()) trace_ic("add/sub #var,#const changed to assign:\n", p);
  }
  return changed_at(p);
}

// ---- 14: redundant moves ------------------------------------------------------------------

outcome redundant_move(IC *p) {
  // The two operands are the same place, so the move has no effect unless the access is volatile.
  if (p->code != IC_MOVE || !p->z.flags || !same_operand(&p->q1, &p->z) || ic_is_volatile(p)) return none();
  if (tracing()) trace_ic("removing redundant move:\n", p);
  IC *next = p->next;
  delete_ic(p);
  return changed_at(next);
}

// ---- 15: array access ---------------------------------------------------------------------

bool scratch_temporary(const operand &o) {
  // A temporary in its pure form: not dereferenced, not an address and not a register.
  return (o.flags & (OP_VAR | OP_SCRATCH | DREFOBJ | VARADR | OP_REG)) == (OP_VAR | OP_SCRATCH);
}

// t = x + c; p2 = p + t   becomes   p2 = p + c; p2 = p2 + x
outcome array_access(IC *p) {
  if (p->code != IC_ADD || !integer_ic(p) || !is_plain_constant(p->q2) || !scratch_temporary(p->z)) return none();
  // t = i + 3; q = p + t becomes q = p + 3; q = q + i. The sum t is no longer computed, hence the
  // demand for a scratch temporary in z.
  if (!p->q1.flags || is_plain_constant(p->q1) || same_operand(&p->q1, &p->z)) return none();
  IC *n = p->next;
  if (!n || n->code != IC_ADDI2P || n->typf != p->typf || !same_operand(&n->q2, &p->z)) return none();
  // If the index is narrower than the pointer, i + 3 may wrap in the index type where the split
  // addition would not, so the result could differ.
  if (type_bytes(p->typf) < type_bytes(n->typf2) || !(n->z.flags & OP_VAR) || (n->z.flags & DREFOBJ)) return none();
  // The new first IC writes q before the second reads i, so the two must not be the same variable.
  if (same_operand(&n->z, &p->q1) || ic_is_volatile(p) || ic_is_volatile(n)) return none();
  if ((p->q1.flags & DREFOBJ) || (n->q1.flags & DREFOBJ)) return none();
  if (tracing()) {
    trace_ic("rearranging array-access(2):\n", p);
    print_IC(stdout, n);
  }
  operand x = p->q1, c = p->q2;
  // p becomes p2 = p + c, n becomes p2 = p2 + x.
  p->code = IC_ADDI2P;
  p->typf2 = n->typf2;
  p->q1 = n->q1;
  p->q2 = c;
  p->z = n->z;
  n->q1 = n->z;
  n->q2 = x;
  // Visits p again at once: if its q1 is an address constant, fold_address_constant can now take
  // in the constant.
  return changed_at(p);
}

// t1 = x + c; t2 = t1 * m; p2 = p + t2   becomes   t1 = x * m; t2 = t1 + c*m; p2 = p + t2
// (after which the constant reaches the pointer by the rewrite above).
outcome array_access_scaled(IC *a) {
  if ((a->code != IC_ADD && a->code != IC_SUB) || !integer_ic(a) || !is_plain_constant(a->q2)) return none();
  // Both temporaries change their values here, t1 from x + c to x * m, so neither may be a named
  // variable that is read elsewhere.
  if (type_code_of(a->typf) > T_LONG || !scratch_temporary(a->z) || !a->q1.flags || is_plain_constant(a->q1)) return none();
  if (same_operand(&a->q1, &a->z) || (a->q1.flags & DREFOBJ)) return none();
  IC *b = a->next;
  if (!b || b->code != IC_MUL || b->typf != a->typf || !same_operand(&b->q1, &a->z) || !is_plain_constant(b->q2))
    return none();
  if (!scratch_temporary(b->z) || same_operand(&b->z, &a->q1)) return none();
  IC *n = b->next;
  if (!n || (n->code != IC_ADDI2P && n->code != IC_SUBIFP) || n->typf != a->typf || !same_operand(&n->q2, &b->z))
    return none();
  if (ic_is_volatile(a) || ic_is_volatile(b) || ic_is_volatile(n)) return none();
  if (tracing()) {
    trace_ic("rearranging array-access(1):\n", a);
    print_IC(stdout, b);
    print_IC(stdout, n);
  }
  uint64_t c = read_constant_as(a->q2.val, a->typf).u, m = read_constant_as(b->q2.val, b->typf).u;
  // With t1 = i + 2 and t2 = t1 * 4 the new code is t1 = i * 4 and t2 = t1 + 8. For a subtraction
  // the offset is negated. Overflow wraps, and the constant is stored in the type of the ICs.
  uint64_t offset = a->code == IC_ADD ? c * m : 0 - c * m;
  a->code = IC_MUL;
  a->q2 = b->q2;
  b->code = IC_ADD;
  b->q1 = a->z;
  b->q2.val = integer_constant(offset, b->typf);
  return changed_at(a);
}

// ---- 16, 17: conversions ------------------------------------------------------------------

bool plain_variable(const operand &o) { return (o.flags & (OP_VAR | DREFOBJ | VARADR)) == OP_VAR; }

outcome convert_pair(IC *c) {
  if (c->code != IC_CONVERT) return none();
  IC *d = c->next;
  if (!d || d->code != IC_CONVERT || !plain_variable(c->q1) || !plain_variable(c->z)) return none();
  // The second conversion must lead back to exactly the type the first started from.
  if (d->typf2 != c->typf || d->typf != c->typf2 || !same_operand(&d->q1, &c->z)) return none();
  if (ic_is_volatile(c) || ic_is_volatile(d) || same_operand(&c->q1, &c->z)) return none();
  int from = type_code_of(c->typf2), to = type_code_of(c->typf);
  // The type in the middle must be at least as large as the source, or the first conversion would
  // drop bits that the move from the source would bring back.
  if (from > MAX_TYPE || to > MAX_TYPE || sizetab[to] < sizetab[from]) return none();
  if (is_float_code(from) != is_float_code(to) || !is_scalar_code(from) || !is_scalar_code(to)) return none();
  if (tracing()) {
    trace_ic("propagating CONVERTS:\n", c);
    print_IC(stdout, d);
  }
  // Only the second conversion is replaced. The first one stays, as its result may have other
  // readers.
  make_move(d, c->q1, d->typf);
  return changed_at(d);
}

bool widened_unsigned(const IC *c) {
  int from = type_code_of(c->typf2), to = type_code_of(c->typf);
  // Signed sources are refused, as are types other than short, int and long.
  if (!(c->typf2 & Q_UNSIGNED) || (from != T_SHORT && from != T_INT && from != T_LONG)) return false;
  return is_integer_code(to) && sizetab[from] <= sizetab[to];
}

// A widened unsigned index goes straight into the pointer arithmetic.
outcome convert_into_pointer(IC *c) {
  if (c->code != IC_CONVERT || !widened_unsigned(c) || !plain_variable(c->q1) || !plain_variable(c->z)) return none();
  IC *n = c->next;
  if (!n || (n->code != IC_ADDI2P && n->code != IC_SUBIFP) || n->typf != c->typf || !same_operand(&n->q2, &c->z))
    return none();
  if (ic_is_volatile(c) || ic_is_volatile(n) || same_operand(&c->q1, &c->z)) return none();
  if (tracing()) {
    trace_ic("propagating CONVERT/ADDI2P:\n", c);
    print_IC(stdout, n);
  }
  n->q2 = c->q1;
  // The operand and its type have to change together, so that the pointer operation extends the
  // narrower index as unsigned.
  n->typf = c->typf2;
  return changed_at(n);
}

using rewrite = outcome (*)(IC *);
// The order matters, since the first match wins. fold comes before the rewrites that expect one
// variable operand, swap_commutative before those that look for a constant in q2, and sub_to_add
// before associativity and fold_address_constant. A new entry must not undo another one, or the
// scan would not end.
const rewrite rewrites[] = {
    remove_nop, normalise_compare, remove_useless_branch, fold, swap_commutative, negate_by_minus_one,
    oversized_shift, sub_to_add, identities, self_operations, associativity, fold_address_constant,
    redundant_move, array_access, array_access_scaled, convert_pair, convert_into_pointer,
};

bool scan_once() {
  if (tracing()) std::printf("searching for peephole optimizations\n");
  bool changed = false;
  for (IC *p = first_ic; p;) {
    warn_endless_loop(p);
    outcome o = none();
    for (rewrite r : rewrites) {
      o = r(p);
      if (o.changed) break;
    }
    if (o.changed) {
      changed = true;
      // This may be p itself, which then goes through the whole table again from the top.
      p = o.next;
    } else {
      p = p->next;
    }
  }
  // Counted after the walk and not during it, because rewrites delete ICs and visit some several
  // times.
  simplify_state.ic_count = simplify_state.call_count = 0;
  for (IC *p = first_ic; p; p = p->next) {
    simplify_state.ic_count++;
    if (p->code == IC_CALL) simplify_state.call_count++;
  }
  return changed;
}

}  // namespace

// The last scan changes nothing, so the counts it leaves in simplify_state describe the final
// list.
bool simplify_ics() {
  bool any = false;
  while (scan_once()) any = true;
  return any;
}
