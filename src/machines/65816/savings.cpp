// Cost estimates for the register allocator: the cycles saved by keeping an
// operand of an IC in a given register.
#include "machines/65816/machine.h"
#include "supp/initlist.h"

using namespace m65816;

namespace {

// Sentinel for a register that cannot hold the operand. It is returned as it stands and never
// adjusted, since subtracting from INT32_MIN would overflow.
constexpr int32_t IMPOSSIBLE = INT32_MIN;

bool has(const operand *o, int flag) { return (o->flags & flag) != 0; }
bool is_dref(const operand *o) { return has(o, DREFOBJ); }
bool is_stack_var(const var_desc *v) {
  return v && (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER);
}

// Reached through a far or huge pointer, or an object of a far kind.
bool is_far(const operand *o) {
  // For a dereference the variable is the pointer itself, so its own type decides. If only a
  // register is known, its size does: a 4-byte pair counts as far, a 2-byte register as near.
  if (is_dref(o)) {
    if (has(o, OP_VAR) && o->v && o->v->vtyp) return is_far_or_huge(code_of(o->v->vtyp->flags));
    if (has(o, OP_REG) && o->reg > 0 && o->reg <= MAXR) return regsize[o->reg] > 2;
    return false;
  }
  if (!has(o, OP_VAR) || has(o, OP_REG) || !o->v || !o->v->vtyp) return false;
  if (o->v->storage_class != SC_STATIC && o->v->storage_class != SC_EXTERN) return false;
  // The threshold is applied here, so a static small enough to be placed near does not count as
  // far.
  return pointer_kind_of_object(o->v, 1) != T_NPOINTER;
}

bool lives_in_accumulator_or_x(const operand *o) {
  return has(o, OP_REG) && (o->reg == R_A || o->reg == R_X || o->reg == R_AX);
}

// Constants and addresses have to be ruled out first, because is_far() also accepts the address of
// a far static.
bool is_indirect(const operand *o) {
  if (has(o, OP_CONST) && !is_dref(o)) return false;
  if (has(o, VARADR)) return false;
  if (is_dref(o) || is_far(o) || lives_in_accumulator_or_x(o)) return true;
  return has(o, OP_VAR) && !has(o, OP_REG) && is_stack_var(o->v);
}

bool is_constant_one(const operand *o, int typf) {
  if (!has(o, OP_CONST) || is_dref(o)) return false;
  // The value arrives in the global mirrors, which the next load_constant() overwrites, so it is
  // read at once.
  load_constant(&o->val, typf);
  return mirrors.vmax == 1;
}

bool same_variable(const operand *a, const operand *b) {
  return has(a, OP_VAR) && has(b, OP_VAR) && !is_dref(a) && !is_dref(b) && a->v == b->v &&
         a->val.vmax == b->val.vmax;
}

// Value of the constant that a const-var stands for, read in the type word.
bool const_var_nonzero(const operand *o, int typf) {
  const var_desc *v = o->v;
  if (!v || !v->clist) return false;
  load_constant(&v->clist->val, typf);
  return mirrors.vumax != 0;
}

// Starting figure for the estimates below. A plain stack variable gives 2, a dereferenced near
// pointer held in a static gives 5, and a far static object gives 5 + 3 = 8.
int base_value(const operand *o) {
  bool far = is_far(o);
  if (has(o, OP_VAR) && is_stack_var(o->v)) return far ? 5 : 2;
  return (is_indirect(o) ? 5 : 2) + (far ? 3 : 0);
}

// The role of the operand is found by comparing addresses, so o must point into *p; a copy of an
// operand would match none of the three.
struct savings_case {
  const IC *p;
  int r;
  const operand *o;
  int b;
  bool is_q1() const { return o == &p->q1; }
  bool is_q2() const { return o == &p->q2; }
  bool is_z() const { return o == &p->z; }
};

int32_t step7(const savings_case &s) { return s.r == R_AX ? 2 * s.b + 4 : s.b; }

int32_t step6(const savings_case &s) {
  if (s.r == R_A) return s.b + 2;
  if (s.r == R_X) return s.b + 1;
  return step7(s);
}

// An increment or decrement in place is cheap in any register.
int32_t step5(const savings_case &s) {
  const IC *p = s.p;
  // With b = 2 this gives 3 for a/x too, where step7() would give 8.
  if (s.is_z() && (p->code == IC_ADD || p->code == IC_SUB) && same_variable(&p->q1, &p->z) &&
      is_constant_one(&p->q2, p->typf))
    return s.b + 1;
  return step6(s);
}

bool add_or_sub_target(const savings_case &s) {
  return s.is_z() && (s.p->code == IC_ADD || s.p->code == IC_SUB);
}

int32_t const_var_savings(const savings_case &s) {
  const IC *p = s.p;
  // The range test depends on the numeric order of the IC codes between IC_ADDI2P and IC_SUBPFP.
  bool typf2_read = p->code == IC_CONVERT || (p->code >= IC_ADDI2P && p->code <= IC_SUBPFP);
  if (!s.is_q1() || p->q2.flags != 0 || !const_var_nonzero(s.o, typf2_read ? p->typf2 : p->typf))
    return 0;
  if (s.r == R_A || s.r == R_AX) return s.b;
  // X gains one less than A, and only for moves and pushes: with b = 2 that is 1.
  if (s.r == R_X && (p->code == IC_MOVE || p->code == IC_PUSH)) return s.b - 1;
  return 0;
}

bool works_on_structure(const IC *p) {
  int code = code_of(p->typf);
  return code == T_STRUCT || code == T_UNION;
}

// Here q2 is no operand (its flags are 0), yet its value field still holds a number, which must be
// at least 2.
bool wide_unsigned_char_block(const IC *p) {
  return code_of(p->typf) == T_CHAR && is_unsigned(p->typf) && p->q2.flags == 0 &&
         p->q2.val.vmax >= 2 && (p->code == IC_MOVE || p->code == IC_PUSH);
}

bool plain_pointer_source(const operand *o) {
  if (is_dref(o)) return false;
  return has(o, OP_CONST) || has(o, VARADR) || has(o, OP_CONSTVAR);
}

int32_t x_savings(const savings_case &s) {
  const IC *p = s.p;
  int b = s.b;
  if (is_dref(s.o)) {
    // Only the q1 side of such a copy gains from a pointer in X; otherwise a dereference scores
    // high, for example 2 * 5 + 15 = 25.
    if ((works_on_structure(p) || wide_unsigned_char_block(p)) && !s.is_q1()) return 0;
    return 2 * b + 15;
  }
  switch (p->code) {
    case IC_MOVE: case IC_CONVERT: {
      // When the other side of the move is indirect, the gain shrinks to 1 whatever b is.
      const operand *other = s.is_q1() ? &p->z : &p->q1;
      return is_indirect(other) ? 1 : step6(s);
    }
    case IC_OR: case IC_EOR: case IC_AND: case IC_SUBIFP:
      // The second operand can come out negative, which counts against X: b = 2 gives -2, while
      // the other operands get 3.
      return s.is_q2() ? b - 4 : b + 1;
    case IC_ADDI2P:
      if (s.is_q2()) return plain_pointer_source(&p->q1) ? b + 1 : b - 4;
      return step6(s);
    case IC_ADD: case IC_SUB:
      if (s.is_q2()) return b - 4;
      if (s.is_q1()) return b + 1;
      // Only z gets here. Adding or subtracting one earns b + 2 even when q1 is another variable;
      // for other amounts step5() falls through to step6(), which is b + 1.
      return is_constant_one(&p->q2, p->typf) ? b + 2 : step5(s);
    case IC_TEST: case IC_COMPARE: case IC_PUSH:
      return b + 1;
    case IC_GETRETURN: case IC_SETRETURN:
      return return_register_of_typf(p->typf) == R_X ? b + 2 : b + 1;
    default:
      // Dereferenced operands have returned above, so this rejects X only for values used directly
      // by the remaining codes.
      return IMPOSSIBLE;
  }
}

int32_t dereference_savings(const savings_case &s) {
  const IC *p = s.p;
  if (s.r != R_A) {
    if (s.r == R_AX) return IMPOSSIBLE;
    // A pointer variable on the stack has a smaller base and a smaller bonus: a near one gives 2 *
    // 2 + 3 = 7, against 2 * 5 + 10 = 20 for a near pointer in a static.
    return has(s.o, OP_VAR) && is_stack_var(s.o->v) ? 2 * s.b + 3 : 2 * s.b + 10;
  }
  if (p->code == IC_SETRETURN) return s.b + 2;
  if (add_or_sub_target(s) && p->q1.flags == p->z.flags) return step5(s);
  return s.b + 2;
}

int32_t plain_savings(const savings_case &s) {
  const IC *p = s.p;
  // Keeping the value in the register it is returned in earns the bonus even for registers that
  // step6() would give only b.
  if ((p->code == IC_SETRETURN || p->code == IC_GETRETURN) && s.r == return_register_of_typf(p->typf))
    return s.b + 2;
  return add_or_sub_target(s) ? step5(s) : step6(s);
}

int32_t other_register_savings(const savings_case &s) {
  const IC *p = s.p;
  if (p->code == IC_ADDI2P) {
    if (s.is_q1() && s.r == R_AX && code_of(p->typf) == T_CHAR) return IMPOSSIBLE;
    if (is_dref(s.o) && !s.is_z()) return dereference_savings(s);
    if (!is_dref(s.o)) return step6(s);
  }
  return is_dref(s.o) ? dereference_savings(s) : plain_savings(s);
}

bool has_zpage_attribute(const operand *o) {
  return has(o, OP_VAR) && o->v && (target_attributes_of(o->v) & TA_ZPAGE);
}

// IEEE floating arithmetic and comparisons pass their operands by address,
// which a and a/x do not have; only moves can reach a value kept there.
bool needs_addressable_float(const IC *p, int r) {
  if (r != R_A && r != R_AX) return false;
  if (!tgt.ieee || !is_floating(code_of(p->typf))) return false;
  return p->code != IC_MOVE && p->code != IC_PUSH && p->code != IC_SETRETURN && p->code != IC_GETRETURN;
}

}  // namespace

int32_t register_savings(const IC *p, int r, const operand *o) {
  if (!p || !o) return IMPOSSIBLE;
  // This test comes before the others, so a zpage object scores 0 even where the register would be
  // rejected below.
  if (has_zpage_attribute(o)) return 0;
  if (needs_addressable_float(p, r)) return IMPOSSIBLE;
  savings_case s{p, r, o, base_value(o)};
  // Must precede the split by register, because const_var_savings() has its own rule for X.
  if (has(o, OP_CONSTVAR)) return const_var_savings(s);
  if (r == R_X) return x_savings(s);
  return other_register_savings(s);
}

// IEEE arithmetic and comparisons reach the runtime's routines, which change
// X (the code generator keeps A itself).
uint64_t ic_hidden_clobbers(const IC *p) {
  if (!p || !tgt.ieee || !is_floating(code_of(p->typf))) return 0;
  // The same four codes are exempt in needs_addressable_float(); a change to which ICs go through
  // a routine concerns both lists.
  if (p->code == IC_MOVE || p->code == IC_PUSH || p->code == IC_SETRETURN || p->code == IC_GETRETURN) return 0;
  return uint64_t{1} << R_X;
}
