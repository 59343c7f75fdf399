// Set-up steps of the optimizing path before the pass loop: loading memory
// operands into temporaries (so that later passes can reuse the loaded
// values) and condition-code temporaries for targets with several
// condition-code registers.
#include <cstdio>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/opt.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace simplify_detail;

namespace {

// An empty operand or a variable's address has no memory value to load. A dereference qualifies by
// its own flag and type, whatever the storage class of its pointer; a plain variable must be
// static or extern and not in a register.
bool loaded_kind(const operand &o) {
  if (!o.flags || (o.flags & VARADR)) return false;
  if (o.flags & DREFOBJ) return dref_cse && !(o.dtyp & (Q_VOLATILE | Q_PVOLATILE));
  if (!(o.flags & OP_VAR) || (o.flags & OP_REG) || !o.v) return false;
  if (o.v->storage_class != SC_STATIC && o.v->storage_class != SC_EXTERN) return false;
  return static_cse && !operand_is_volatile(&o);
}

IC *load_move(int typf, const operand &from, const operand &to) {
  IC *m = new_IC();
  m->code = IC_MOVE;
  m->typf = typf;
  m->q1 = from;
  m->z = to;
  // A move carries its byte count in q2, where written_size() reads it for the definition tables.
  m->q2.val.vmax = sizetab[type_code_of(typf)];
  m->line = 0;
  return m;
}

operand temporary_of(int typf) {
  operand t{};
  t.flags = OP_VAR;
  t.v = new_temporary(typf & ~(Q_VOLATILE | Q_CONST), nullptr);
  return t;
}

// With x = y + z, all three static scalars, two loads go before p, p works on temporaries only,
// and a store to x follows it.
void load_operands(IC *p) {
  operand *ops[3] = {&p->q1, &p->q2, &p->z};
  for (int i = 0; i < 3; i++) {
    operand &o = *ops[i];
    if (!loaded_kind(o)) continue;
    int typf = access_type(p, i);
    if (!is_scalar_code(type_code_of(typf))) continue;
    operand t = temporary_of(typf);
    IC *m = i < 2 ? load_move(typf, o, t) : load_move(typf, t, o);
    m->line = p->line;
    m->file = p->file;
    if (i < 2) insert_before(p, m);
    else insert_after(p, m);
    // Must follow load_move(), which copies the original operand into the new IC.
    o = t;
  }
}

bool volatile_types(const IC *p) { return (p->typf & Q_VOLATILE) || (p->typf2 & Q_VOLATILE); }

}  // namespace

void insert_loads() {
  if (tracing()) std::printf("insert_loads()\n");
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code >= IC_LABEL && p->code <= IC_BRA) continue;
    // Moves carry no q2 flags, so the loads and stores inserted here are not split again.
    if (volatile_types(p) || (p->code != IC_PUSH && !p->q2.flags)) continue;
    if (!is_scalar_code(type_code_of(p->typf))) continue;
    load_operands(p);
  }
}

void insert_ccs() {
  if (tracing()) std::printf("insert_ccs()\n");
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code != IC_TEST && p->code != IC_COMPARE) continue;
    IC *b = p->next;
    // Only a conditional branch directly behind takes the result; otherwise the IC stays linked as
    // an empty IC_NOP, which keeps p->next usable.
    if (!b || !is_cond_branch_code(b->code)) {
      p->code = IC_NOP;
      p->q1 = p->q2 = p->z = operand{};
      continue;
    }
    // Each pair gets its own temporary, tying the branch to its comparison by operand.
    p->z = temporary_of(T_INT);
    b->q1 = p->z;
  }
}
