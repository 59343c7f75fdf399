// Marking of "effective" ICs: additions to near pointers that the code
// generator can fold into a Y-indexed access.
#include <initializer_list>
#include "machines/65816/machine.h"

using namespace m65816;

namespace {

bool plain_var(const operand *o) { return (o->flags & (OP_VAR | DREFOBJ)) == OP_VAR; }

bool small_constant(const operand *o, int typf) {
  if ((o->flags & (OP_CONST | DREFOBJ)) != OP_CONST) return false;
  load_constant(&o->val, typf);
  return is_unsigned(typf) ? mirrors.vumax < 256 : mirrors.vmax >= 0 && mirrors.vmax < 256;
}

bool local_pointer_var(const operand *o) {
  return plain_var(o) && !(o->flags & OP_REG) && o->v &&
         (o->v->storage_class == SC_AUTO || o->v->storage_class == SC_REGISTER);
}

// Whether the operand o (in any form) names the object that `result` names.
bool mentions(const operand *o, const operand *result) {
  if ((result->flags & OP_REG) && !(result->flags & OP_VAR))
    return (o->flags & OP_REG) && o->reg == result->reg;
  return (o->flags & OP_VAR) && o->v == result->v && o->val.vmax == result->val.vmax;
}

// The next IC that mentions the result must use it as a pointer only.
bool next_use_dereferences(const IC *p) {
  for (const IC *q = p->next; q; q = q->next) {
    if (q->code == IC_LABEL || is_branch_code(q->code)) return false;
    bool seen = false, plain = false;
    for (const operand *o : {&q->q1, &q->q2, &q->z}) {
      if (!mentions(o, &p->z)) continue;
      seen = true;
      plain |= !(o->flags & DREFOBJ);
    }
    if (seen) return !plain;
  }
  return false;
}

bool is_effective(const IC *p) {
  if (p->code != IC_ADDI2P || code_of(p->typf2) != T_NPOINTER) return false;
  if (small_constant(&p->q2, p->typf)) return true;
  bool uchar_index = code_of(p->typf) == T_CHAR && is_unsigned(p->typf) && plain_var(&p->q2);
  return uchar_index && local_pointer_var(&p->q1) && next_use_dereferences(p);
}

}  // namespace

void mark_effective_ics(IC *first) {
  for (IC *p = first; p; p = p->next) {
    if (is_effective(p))
      p->marks |= EFF_IC;
    else
      p->marks &= ~EFF_IC;
  }
}
