// The total order of operands and of expressions that the numbering sorts
// by, and the test which ICs compute an expression at all.
#include <cstring>
#include <functional>

#include "main/settings.h"
#include "opt/av.h"
#include "opt/cse.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

template <typename T> int order(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Bits of the type word that do not change the value an IC computes.
constexpr int IGNORED_TYPE_BITS = Q_CONST | Q_RESTRICT | 0x1000 | Q_STRINGCONST;

int masked_type(int typf) { return typf & ~IGNORED_TYPE_BITS; }

uint64_t double_bits(double d) {
  uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Constants compare by their value in the access type; floating values by
// their bits (0.0 and -0.0 are different constants), everything else that
// has no scalar type by the raw record.
int compare_constants(const const_record &a, const const_record &b, int typf) {
  int code = type_code_of(typf);
  if (is_float_code(code)) return order(double_bits(read_constant_as(a, typf).d), double_bits(read_constant_as(b, typf).d));
  if (is_integer_code(code) || is_pointer_code(code)) return order(read_constant_as(a, typf).u, read_constant_as(b, typf).u);
  return order(a.vumax, b.vumax);
}

// Variables of the current numbering by index; variables outside it (which
// only a stale numbering leaves) by their records, so that two of them are
// never taken for the same one.
int compare_variables(const var_desc *a, const var_desc *b) {
  int ia = variable_index(a), ib = variable_index(b);
  if (ia != ib) return order(ia, ib);
  if (ia >= 0 || a == b) return 0;
  return std::less<const var_desc *>{}(a, b) ? -1 : 1;
}

int first_operand_type(const IC *p) {
  int c = p->code;
  return (c == IC_CONVERT || (c >= IC_ADDI2P && c <= IC_SUBPFP)) ? p->typf2 : p->typf;
}

int second_operand_type(const IC *p) {
  int c = p->code;
  return (c == IC_LSL || c == IC_LSR || c == IC_SUBPFP) ? p->typf2 : p->typf;
}

// An operand whose value lives in a register only: no change list tells
// when the register changes.
bool register_only(const operand &o) { return (o.flags & OP_REG) && !(o.flags & OP_VAR); }

// A variable operand must be numbered, and a dereferenced one must have its
// object in the numbering, or its writes could not be followed.
bool trackable(const operand &o) {
  if (!o.flags) return true;
  if (register_only(o)) return false;
  if (!(o.flags & OP_VAR)) return true;
  if (!o.v || variable_index(o.v) < 0) return false;
  return !is_dref_var(o) || entry_bit(o.v, DREFOBJ) >= 0;
}

bool is_static_or_extern(const var_desc *v) { return v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN; }

bool loaded_memory_move(const IC *p) {
  if (p->q1.flags & DREFOBJ) return true;
  if (!static_cse || !is_plain_var(p->q1) || !is_static_or_extern(p->q1.v)) return false;
  return p->q1.v->vtyp && is_scalar_code(type_code_of(p->q1.v->vtyp->flags));
}

}  // namespace

int compare_operands(const operand *a, const operand *b, int typf) {
  int fa = a->flags & ~OP_SCRATCH, fb = b->flags & ~OP_SCRATCH;
  if (fa != fb) return order(fa, fb);
  if ((fa & DREFOBJ) && a->dtyp != b->dtyp) return order(a->dtyp, b->dtyp);
  if (fa & OP_VAR) {
    if (int c = compare_variables(a->v, b->v)) return c;
    return order(a->val.vmax, b->val.vmax);
  }
  if (fa & OP_CONST) return (fa & DREFOBJ) ? order(a->val.vumax, b->val.vumax) : compare_constants(a->val, b->val, typf);
  return 0;
}

int compare_expressions(const IC *a, const IC *b) {
  if (a->code != b->code) return order(a->code, b->code);
  if (int c = order(masked_type(a->typf), masked_type(b->typf))) return c;
  // The second type word (source of a conversion, pointer type, shift
  // count type) changes the value as well.
  if (int c = order(masked_type(a->typf2), masked_type(b->typf2))) return c;
  if (int c = compare_operands(&a->q1, &b->q1, first_operand_type(a))) return c;
  if (a->code == IC_MOVE) return order(a->q2.val.vmax, b->q2.val.vmax);  // bytes moved
  return compare_operands(&a->q2, &b->q2, second_operand_type(a));
}

bool is_expression(const IC *p) {
  if (!p->z.flags || !p->q1.flags) return false;
  switch (p->code) {
    case IC_MOVEFROMREG: case IC_MOVETOREG: case IC_CALL: case IC_GETRETURN: case IC_PUSH: case IC_NOP:
    case IC_ALLOCREG: case IC_FREEREG:
      return false;
    case IC_MOVE:
      if (!loaded_memory_move(p)) return false;
      break;
    default:
      if (p->code >= IC_LABEL && p->code <= IC_BRA) return false;
      break;
  }
  return trackable(p->q1) && trackable(p->q2);
}
