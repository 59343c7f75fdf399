// Basic induction variables of a loop, and the helpers the strength
// reduction and the shortening of induction variables share.
#include "opt/loop_induction.h"

#include <cstdio>

#include "main/settings.h"
#include "machines/target.h"
#include "opt/av.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace loop_detail {

// ---- walking a loop ---------------------------------------------------------------

std::vector<flowgraph *> loop_blocks(const loop_range &loop) {
  std::vector<flowgraph *> blocks;
  for (flowgraph *b = loop.head; b; b = b->fallthrough) {
    blocks.push_back(b);
    if (b == loop.last) return blocks;
  }
  return {};  // the last block does not follow the head: no loop to work on
}

// The blocks that a branch inside the loop reaches backwards (other than
// the head): those of inner loops, which may run many times per iteration.
std::vector<flowgraph *> cyclic_blocks(const std::vector<flowgraph *> &blocks) {
  std::vector<flowgraph *> cyclic;
  for (size_t j = 0; j < blocks.size(); j++) {
    flowgraph *t = blocks[j]->branch_target;
    if (!t || t == blocks.front()) continue;
    for (size_t i = 1; i <= j; i++)
      if (blocks[i] == t) {
        for (size_t k = i; k <= j; k++) cyclic.push_back(blocks[k]);
        break;
      }
  }
  return cyclic;
}

namespace {

bool volatile_variable(const var_desc *v) { return v->vtyp && (v->vtyp->flags & Q_VOLATILE); }

}  // namespace

bool changes_variable(const IC *p, const var_desc *v) {
  if ((p->z.flags & (OP_VAR | DREFOBJ | VARADR)) == OP_VAR && p->z.v == v) return true;
  for (int k = 0; k < p->change_cnt; k++)
    if (p->change_list[k].v == v && !(p->change_list[k].flags & DREFOBJ)) return true;
  return false;
}

bool invariant_variable(const std::vector<flowgraph *> &blocks, const var_desc *v) {
  if (!v || volatile_variable(v)) return false;
  bool changed = false;
  for_each_ic(blocks, [&](flowgraph *, IC *p) { changed = changed || changes_variable(p, v); });
  return !changed;
}

bool plain_constant(const operand &o) { return (o.flags & (OP_CONST | OP_VAR | DREFOBJ)) == OP_CONST; }

bool is_variable(const operand &o, const var_desc *v) { return is_plain_var(o) && o.v == v && o.val.vmax == 0; }

bool invariant_operand(const std::vector<flowgraph *> &blocks, const operand &o) {
  if (plain_constant(o)) return true;
  if ((o.flags & (OP_VAR | VARADR | DREFOBJ)) == (OP_VAR | VARADR) && o.v) return true;  // an address
  return is_plain_var(o) && !operand_is_volatile(&o) && invariant_variable(blocks, o.v);
}

// ---- constants, operands and new ICs ------------------------------------------------

int64_t constant_value(const const_record &c, int typf) {
  load_constant(&c, typf);
  return (typf & Q_UNSIGNED) || is_pointer_code(type_code_of(typf)) ? int64_t(mirrors.vumax) : mirrors.vmax;
}

operand constant_operand(int64_t value, int typf) {
  operand o{};
  o.flags = OP_CONST;
  o.val = make_int_constant(value, typf);
  return o;
}

operand variable_operand(var_desc *v) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  return o;
}

void add_use(IC *p, var_desc *v) {
  if (!flow_state.alias_info) return;
  auto *l = static_cast<varlist *>(mymalloc(size_t(p->use_cnt + 1) * sizeof(varlist)));
  for (int k = 0; k < p->use_cnt; k++) l[k] = p->use_list[k];
  l[p->use_cnt] = varlist{v, 0};
  myfree(p->use_list);
  p->use_list = l;
  p->use_cnt++;
}

int64_t type_bytes(int typf) {
  int c = type_code_of(typf);
  return c < NTYPES ? sizetab[c] : 0;
}

int plain_type(int t) { return t & (TYPE_MASK | Q_UNSIGNED | Q_BOOL | Q_SIGNED); }

bool in_list(const std::vector<flowgraph *> &l, const flowgraph *b) {
  for (const flowgraph *x : l)
    if (x == b) return true;
  return false;
}

int value_type(const IC *p) {
  return (p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_ADDRESS) ? p->typf2 : p->typf;
}

namespace {

void add_entry(std::vector<varlist> &l, const operand &o) {
  if (!(o.flags & OP_VAR) || !o.v || (o.flags & VARADR)) return;
  l.push_back(varlist{o.v, 0});
  if (o.flags & DREFOBJ) l.push_back(varlist{o.v, DREFOBJ});
}

varlist *list_copy(const std::vector<varlist> &l) {
  if (l.empty()) return nullptr;
  auto *out = static_cast<varlist *>(mymalloc(l.size() * sizeof(varlist)));
  for (size_t i = 0; i < l.size(); i++) out[i] = l[i];
  return out;
}

}  // namespace

IC *make_ic(int code, int typf, int typf2, const operand &q1, const operand &q2, const operand &z, const IC *model) {
  IC *p = new_IC();
  p->code = code;
  p->typf = typf;
  p->typf2 = typf2;
  // The operands are shared with other ICs now: none is a scratch that
  // dies after a single use.
  p->q1 = q1;
  p->q2 = q2;
  p->z = z;
  p->q1.flags &= ~OP_SCRATCH;
  p->q2.flags &= ~OP_SCRATCH;
  p->z.flags &= ~OP_SCRATCH;
  p->defindex = 0;
  p->expindex = p->copyindex = -1;
  if (model) {
    p->line = model->line;
    p->file = model->file;
  }
  if (flow_state.alias_info) {
    std::vector<varlist> uses, changes;
    add_entry(uses, q1);
    if (code != IC_MOVE) add_entry(uses, q2);
    if (z.flags & DREFOBJ) uses.push_back(varlist{z.v, 0});
    if (z.flags & OP_VAR) changes.push_back(varlist{z.v, z.flags & DREFOBJ});
    p->use_list = list_copy(uses);
    p->use_cnt = int(uses.size());
    p->change_list = list_copy(changes);
    p->change_cnt = int(changes.size());
  }
  return p;
}

IC *make_move(int typf, const operand &q1, const operand &z, const IC *model) {
  operand size{};
  size.val.vmax = type_bytes(typf);
  return make_ic(IC_MOVE, typf, 0, q1, size, z, model);
}

IC *block_tail(flowgraph *block) {
  if (block->start) return block->end;
  // An empty block: the IC before the next block that holds one.
  for (flowgraph *b = block->fallthrough; b; b = b->fallthrough)
    if (b->start) return b->start->prev;
  return last_ic;
}

void append_to_header(const loop_range &loop, IC *p) { insert_IC_into_block(loop.header, block_tail(loop.header), p); }

// ---- basic induction variables ------------------------------------------------------

namespace {

bool float_step_allowed(int typf) { return !is_float_code(type_code_of(typf)) || fp_associative; }

// The amount operand of a step of v (q2, or q1 of a commutative add), or
// nullptr when p is not v = v +- amount in v's own type.
const operand *step_amount(const IC *p, const var_desc *v) {
  if (!is_variable(p->z, v) || ic_is_volatile(p)) return nullptr;
  int vt = v->vtyp ? v->vtyp->flags : 0;
  int vc = type_code_of(vt);
  switch (p->code) {
    case IC_ADD: case IC_SUB: {
      int c = type_code_of(p->typf);
      if (c != vc || (!is_integer_code(c) && !is_float_code(c)) || !float_step_allowed(p->typf)) return nullptr;
      if ((p->typf & Q_UNSIGNED) != (vt & Q_UNSIGNED)) return nullptr;
      if (is_variable(p->q1, v)) return &p->q2;
      if (p->code == IC_ADD && is_variable(p->q2, v)) return &p->q1;
      return nullptr;
    }
    case IC_ADDI2P: case IC_SUBIFP:
      if (type_code_of(p->typf2) != vc || !is_pointer_code(vc) || !is_variable(p->q1, v)) return nullptr;
      if (!is_integer_code(type_code_of(p->typf))) return nullptr;
      return &p->q2;
    default:
      return nullptr;
  }
}

// A candidate variable: a plain scalar that the loop writes directly.
bool candidate_variable(const var_desc *v) {
  if (!v || !v->vtyp || volatile_variable(v)) return false;
  int c = type_code_of(v->vtyp->flags);
  return is_integer_code(c) || is_pointer_code(c) || (is_float_code(c) && fp_associative);
}

struct finder {
  const std::vector<flowgraph *> &blocks;
  std::vector<induction_var> found;
  std::vector<var_desc *> rejected;

  bool known(const var_desc *v) const {
    for (const induction_var &iv : found)
      if (iv.v == v) return true;
    for (const var_desc *r : rejected)
      if (r == v) return true;
    return false;
  }

  // Every IC of the loop that changes v is a step with an invariant amount.
  void examine(var_desc *v) {
    induction_var iv{v, 0, nullptr, {}, true, 0};
    bool ok = true;
    for_each_ic(blocks, [&](flowgraph *, IC *p) {
      if (!ok || !changes_variable(p, v)) return;
      const operand *amount = step_amount(p, v);
      if (!amount || ((amount->flags & OP_VAR) && amount->v == v) || !invariant_operand(blocks, *amount)) {
        ok = false;
        return;
      }
      if (!plain_constant(*amount)) iv.constant_step = false;
      iv.steps.push_back(p);
    });
    if (ok && iv.steps.empty()) ok = false;
    if (ok && (disable_mask & 512) && iv.steps.size() > 1) ok = false;
    if (ok && (disable_mask & 1024) && !iv.constant_step) ok = false;
    if (!ok) {
      rejected.push_back(v);
      return;
    }
    iv.step_ic = iv.steps.front();
    iv.typf = value_type(iv.step_ic);
    // (A floating step is no constant count.)
    if (iv.constant_step && !constant_step_amount(iv.step_ic, &iv.step)) iv.constant_step = false;
    found.push_back(iv);
  }
};

}  // namespace

bool reads_variable(const IC *p, const var_desc *v) {
  for (const operand *o : {&p->q1, &p->q2})
    if ((o->flags & OP_VAR) && o->v == v) return true;
  if ((p->z.flags & DREFOBJ) && p->z.v == v) return true;
  for (int k = 0; k < p->use_cnt; k++)
    if (p->use_list[k].v == v) return true;
  return false;
}

bool constant_step_amount(const IC *step, int64_t *amount) {
  const operand &a = is_variable(step->q1, step->z.v) ? step->q2 : step->q1;
  if (!plain_constant(a)) return false;
  if (is_float_code(type_code_of(step->typf))) return false;
  int64_t c = constant_value(a.val, step->typf);
  *amount = (step->code == IC_SUB || step->code == IC_SUBIFP) ? -c : c;
  return true;
}

std::vector<induction_var> basic_induction_variables(flowgraph *, const loop_range &loop) {
  if (!flow_state.alias_info) return {};
  std::vector<flowgraph *> blocks = loop_blocks(loop);
  finder f{blocks, {}, {}};
  for_each_ic(blocks, [&](flowgraph *, IC *p) {
    if (!is_plain_var(p->z) || f.known(p->z.v) || !candidate_variable(p->z.v)) return;
    if (!step_amount(p, p->z.v)) {
      f.rejected.push_back(p->z.v);
      return;
    }
    if (tracing()) flow_detail::trace_ic("possible induction:", p);
    size_t before = f.found.size();
    f.examine(p->z.v);
    if (tracing() && f.found.size() > before) flow_detail::trace_ic("found basic induction var:", p);
  });
  return f.found;
}

namespace {

bool local_unaliased(const var_desc *v) {
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && !(v->flags & V_ADDRESS_TAKEN) &&
         !(v->vtyp && (v->vtyp->flags & Q_VOLATILE));
}

}  // namespace

// An induction variable that only its own steps read anywhere in the
// function (a product whose uses were all taken over by a pointer, say)
// is dead although each step keeps it live: its steps become nops, and
// dead-assignment elimination removes the rest.
bool remove_unread_induction(const induction_var &iv) {
  if (!local_unaliased(iv.v)) return false;
  for (IC *p = first_ic; p; p = p->next) {
    if (!reads_variable(p, iv.v)) continue;
    bool own_step = false;
    for (IC *s : iv.steps) own_step = own_step || s == p;
    if (!own_step) return false;
  }
  for (IC *s : iv.steps) {
    s->code = IC_NOP;
    s->q1 = s->q2 = s->z = operand{};
    s->typf = s->typf2 = 0;
  }
  return true;
}


}  // namespace loop_detail
