// Simple register assignment of the non-optimizing path: the most used
// variables go to the registers the function leaves free.
#include <cstdio>
#include <unordered_set>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace regs_detail;

namespace {

local_variables symbol_table_locals() { return local_variables{first_var(1), retired_variables()}; }

}  // namespace

local_variables (*local_variables_hook)() = symbol_table_locals;

int begin_parameter_registers(register_parameter *list, int capacity) {
  int count = 0;
  local_variables lists = local_variables_hook ? local_variables_hook() : local_variables{};
  for (var_desc *v = lists.outer; v && count < capacity; v = v->next) {
    if (!(v->flags & V_REG_PARAMETER) || v->reg == 0) continue;
    if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) continue;
    int r = v->reg < 0 ? -v->reg : v->reg;
    if (r > MAXR) continue;
    list[count++] = register_parameter{v, r, given_parameter_register(v)};
  }
  return count;
}

namespace {

struct simple_state {
  bool used[MAXR + 1] = {};                // named by the function or already given
  std::unordered_set<const var_desc *> excluded;  // accessed in a way a register cannot serve
  register_parameter *params = nullptr;
  int param_count = 0;
};

void note_operand(simple_state &s, const operand &o) {
  if (o.flags & OP_REG) mark_register(s.used, o.reg);
  if (!(o.flags & OP_VAR) || !o.v) return;
  if (o.v->reg > 0 && !(o.v->flags & V_REG_PARAMETER)) mark_register(s.used, o.v->reg);
  if ((o.flags & VARADR) || o.val.vmax != 0) s.excluded.insert(o.v);
}

void scan_function(simple_state &s) {
  for (IC *p = first_ic; p; p = p->next) {
    note_operand(s, p->q1);
    note_operand(s, p->q2);
    note_operand(s, p->z);
  }
}

register_parameter *parameter_record(simple_state &s, const var_desc *v) {
  for (int i = 0; i < s.param_count; i++)
    if (s.params[i].v == v) return &s.params[i];
  return nullptr;
}

// A parameter in the parameter area has a negative offset; the frame slot
// that a register parameter is stored into is an ordinary local.
bool is_stack_parameter(const var_desc *v) {
  return !(v->flags & (V_REG_PARAMETER | V_FLOAT_AS_DOUBLE)) && v->offset < 0;
}

bool is_candidate(simple_state &s, var_desc *v, int r) {
  if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return false;
  register_parameter *param = parameter_record(s, v);
  if (param ? param->given != 0 : v->reg != 0) return false;
  if (!v->vtyp || (v->vtyp->flags & Q_VOLATILE) || (v->flags & V_ADDRESS_TAKEN)) return false;
  if (s.excluded.count(v)) return false;
  return v->usage > 0 && register_usable(r, type_word(v->vtyp), 0);
}

// The target offers r when it reserves it in neither table and a call does
// not clobber it (the ICs of this path do not save variables around calls).
bool register_offered(const simple_state &s, int r) {
  if (s.used[r] || simple_regsa[r] || regsa[r] || regscratch[r]) return false;
  int h[2];
  // A pair is free only when both halves are (r28/r29 are the code
  // generator's own, whatever the pair's marks say).
  if (register_pair_halves(r, h)) return !s.used[h[0]] && !s.used[h[1]] && !regsa[h[0]] && !regsa[h[1]];
  return true;
}

var_desc *most_used_candidate(simple_state &s, int r) {
  local_variables lists = local_variables_hook ? local_variables_hook() : local_variables{};
  var_desc *best = nullptr;
  for (var_desc *list : {lists.outer, lists.inner}) {
    for (var_desc *v = list; v; v = v->next) {
      if (!is_candidate(s, v, r)) continue;
      if (!best || v->usage > best->usage) best = v;
    }
  }
  return best;
}

bool names_assigned(const operand &o, const std::unordered_set<const var_desc *> &assigned) {
  return (o.flags & (OP_VAR | OP_REG | VARADR)) == OP_VAR && assigned.count(o.v);
}

void rewrite_operands(const std::unordered_set<const var_desc *> &assigned) {
  for (IC *p = first_ic; p; p = p->next) {
    for (operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!names_assigned(*o, assigned)) continue;
      o->flags |= OP_REG;
      o->reg = o->v->reg;
    }
  }
}

}  // namespace

void simple_regs(register_parameter *params, int count) {
  simple_state s;
  s.params = params;
  s.param_count = count;
  scan_function(s);
  std::unordered_set<const var_desc *> assigned;
  ic_chain allocs, loads;
  for (int r = 1; r <= MAXR; r++) {
    if (!register_offered(s, r)) continue;
    var_desc *v = most_used_candidate(s, r);
    if (!v) continue;
    if (debug_mask & DEBUG_REGS_SIMPLE)
      std::printf("Assigned <%s>(%p) to %s,%d\n", v->identifier ? v->identifier : "", static_cast<void *>(v),
                  register_name(r), static_cast<int>(v->usage));
    mark_register(s.used, r);
    v->usage = 0;
    assigned.insert(v);
    chain_append(allocs, new_register_ic(IC_ALLOCREG, r));
    if (register_parameter *param = parameter_record(s, v)) {
      param->given = r;  // do_load_parms moves it from its arrival register
    } else if (is_stack_parameter(v)) {
      int typf = type_word(v->vtyp);
      chain_append(loads, new_move(IC_MOVE, typf, 0, variable_operand(v, 0), variable_operand(v, r),
                                   type_size(v->vtyp)));
    }
    v->reg = r;
  }
  rewrite_operands(assigned);
  place_at_head(loads);
  place_at_head(allocs);
}
