// Const-vars: pseudo variables that stand for one constant of one type, so
// that the allocator can weigh keeping a frequently used constant in a
// register like any variable.  While they exist, every constant source
// operand names the const-var of its value and type (variable flag with
// the const-var flag); free_const_vars turns every use that did not get a
// register back into the constant and every use in a register into the
// plain register.
#include <cstdio>
#include <cstring>
#include <vector>

#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

struct const_var {
  var_desc *v;
  int typf;
  const_record val;
};

struct constvar_state {
  std::vector<const_var> list;
};
constvar_state cvs;

bool trace() { return debug_mask & DEBUG_REGS_TRACE; }

// Scalar types whose constants a register can hold.
bool scalar_word(int typf) {
  int code = type_code_of(typf);
  return code >= T_CHAR && code <= T_HPOINTER4 && code != T_VOID;
}

// The ICs whose constant operands are values: not the byte counts of moves
// and pushes, not branches, labels and register bookkeeping.
bool has_value_operands(const IC *p) {
  if (p->code >= IC_LABEL && p->code <= IC_BRA) return false;
  switch (p->code) {
    case IC_ALLOCREG: case IC_FREEREG: case IC_NOP: case IC_CALL: case IC_ADDRESS: return false;
    default: return true;
  }
}

var_desc *find_or_create(int typf, const const_record &val) {
  for (const const_var &c : cvs.list)
    if (c.typf == typf && std::memcmp(c.val.bytes, val.bytes, sizeof val.bytes) == 0) return c.v;
  var_desc *v = new_var_record(1, current_line, current_file, nullptr);
  v->storage_class = SC_AUTO;
  v->vtyp = new_typ();
  v->vtyp->flags = typf;
  auto *init = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
  *init = InitEntry{};
  init->val = val;
  v->clist = init;
  cvs.list.push_back(const_var{v, typf, val});
  return v;
}

void replace_constant(IC *p, int which) {
  operand &o = which == 0 ? p->q1 : p->q2;
  if (o.flags != OP_CONST) return;
  if ((p->code == IC_MOVE || p->code == IC_PUSH) && which == 1) return;  // the byte count
  int typf = access_type(p, which) & (TYPE_MASK | Q_UNSIGNED);
  if (!scalar_word(typf)) return;
  var_desc *v = find_or_create(typf, o.val);
  o.flags = OP_VAR | OP_CONSTVAR;
  o.v = v;
  o.val = const_record{};
}

void release(const_var &c) {
  myfree(c.v->clist);
  freetyp(c.v->vtyp);
  myfree(c.v);
}

}  // namespace

bool is_const_var(const var_desc *v) {
  for (const const_var &c : cvs.list)
    if (c.v == v) return true;
  return false;
}

operand const_var_constant(const var_desc *v) {
  operand o{};
  for (const const_var &c : cvs.list)
    if (c.v == v) {
      o.flags = OP_CONST;
      o.val = c.val;
    }
  return o;
}

void create_const_vars() {
  if (trace()) std::printf("creating const-vars\n");
  for (IC *p = first_ic; p; p = p->next) {
    if (!has_value_operands(p)) continue;
    replace_constant(p, 0);
    replace_constant(p, 1);
  }
  if (!trace()) return;
  std::printf("const-vars:\n");
  for (size_t k = 0; k < cvs.list.size(); k++) {
    std::printf("%d: ", int(k));
    print_constant(stdout, &cvs.list[k].val, cvs.list[k].typf);
    std::printf(" (t=%d)\n", cvs.list[k].typf);
  }
}

void free_const_vars() {
  if (trace()) std::printf("free_const_vars()\n");
  for (IC *p = first_ic; p; p = p->next)
    for (operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!(o->flags & OP_CONSTVAR)) continue;
      if (o->flags & OP_REG) {
        int r = o->reg;
        *o = operand{};
        o->flags = OP_REG;
        o->reg = r;
      } else {
        *o = const_var_constant(o->v);
      }
    }
  for (const_var &c : cvs.list) release(c);
  cvs.list.clear();
}
