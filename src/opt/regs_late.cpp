// The late pass over the blocks, run first by the temporaries step:
// conversion elimination at the last use.  A "convert" that needs no code
// (the target's must_convert says so) and whose result t is read once, by
// an IC that is t's last use in the block, is removed: the reader takes
// the conversion's source instead of t.  Each block is walked backwards
// with a running liveness set that starts from the block's av_out.
#include <cstdio>
#include <vector>

#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace regs_detail;

namespace {

bool tracing() { return debug_mask & DEBUG_REGS_TRACE; }

// The running liveness of a backward walk: the variables (and dereferenced
// objects) that some later IC, or the block's successors, may read.
struct running_live {
  std::vector<bvtype> set;
  void start(const flowgraph *b) {
    set.assign(av_state.set_size / sizeof(bvtype) + 1, 0);
    if (b->av_out)
      for (int i = 0; i < av_state.var_count; i++)
        if (bvtest(b->av_out, size_t(i))) bvset(set.data(), size_t(i));
  }
  bool has(const var_desc *v) const {
    int i = variable_index(v);
    return i < 0 || bvtest(set.data(), size_t(i));
  }
  // Backwards over p: a whole write ends the life of its target, every
  // variable p may read is live before it.
  void over(const IC *p) {
    const operand &z = p->z;
    if (is_plain_var(z) && !(z.flags & OP_REG) && z.val.vmax == 0 && z.v->vtyp) {
      int i = variable_index(z.v);
      int code = type_code_of(z.v->vtyp->flags);
      bool whole = is_scalar_code(code) || (p->code == IC_MOVE && p->q2.val.vmax == type_size(z.v->vtyp));
      if (i >= 0 && whole) bvclear(set.data(), size_t(i));
    }
    for (int k = 0; k < p->use_cnt; k++) {
      int bit = entry_bit(p->use_list[k].v, p->use_list[k].flags);
      if (bit >= 0 && bit < av_state.var_count) bvset(set.data(), size_t(bit));
    }
    for (const operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!(o->flags & OP_VAR) || !o->v) continue;
      if (o == &p->z && !(o->flags & DREFOBJ)) continue;
      int i = variable_index(o->v);
      if (i >= 0) bvset(set.data(), size_t(i));
    }
  }
};

bool changes_variable(const IC *p, const var_desc *v, bool object_too) {
  if ((p->z.flags & OP_VAR) && p->z.v == v && !(p->z.flags & DREFOBJ)) return true;
  for (int k = 0; k < p->change_cnt; k++) {
    if (p->change_list[k].v != v) continue;
    if (!(p->change_list[k].flags & DREFOBJ) || object_too) return true;
  }
  return false;
}

// Whether p may write memory that a pointer could reach.
bool writes_memory(const IC *p) {
  if (p->code == IC_CALL || (p->z.flags & DREFOBJ)) return true;
  for (int k = 0; k < p->change_cnt; k++) {
    const varlist &e = p->change_list[k];
    if (e.flags & DREFOBJ) return true;
    const var_desc *v = e.v;
    if (!v || (v->flags & V_ADDRESS_TAKEN)) return true;
    if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return true;
  }
  return false;
}

// No IC strictly between d and user changes what d reads.
bool source_unchanged(const IC *d, const IC *user) {
  const operand &s = d->q1;
  bool through = (s.flags & DREFOBJ) != 0;
  for (const IC *p = d->next; p && p != user; p = p->next) {
    if (changes_variable(p, s.v, through)) return false;
    if (through && writes_memory(p)) return false;
  }
  return true;
}

bool free_conversion(const IC *d) {
  if (d->code != IC_CONVERT) return false;
  if ((d->z.flags & DREFOBJ) || (d->z.flags & OP_REG) || d->z.val.vmax != 0) return false;
  if (must_convert(d->typf2, d->typf, 0)) return false;
  int from = type_code_of(d->typf2), to = type_code_of(d->typf);
  if (from > MAX_TYPE || to > MAX_TYPE || sizetab[from] != sizetab[to]) return false;
  const operand &s = d->q1;
  if ((s.flags & (OP_VAR | VARADR | OP_REG)) != OP_VAR || !s.v || s.v->reg != 0) return false;
  return true;
}

// The IC that last assigned t before `user`, when it is found before t is
// read; nullptr otherwise (also at the block's start).
IC *last_assignment(const flowgraph *b, IC *user, const var_desc *t) {
  if (user == b->start) return nullptr;
  for (IC *p = user->prev; p; p = p->prev) {
    if (p->code == IC_LABEL) return nullptr;
    if (changes_variable(p, t, false)) return p;
    for (const operand *o : {&p->q1, &p->q2})
      if ((o->flags & OP_VAR) && o->v == t) return nullptr;
    if ((p->z.flags & DREFOBJ) && p->z.v == t) return nullptr;
    if (p == b->start) return nullptr;
  }
  return nullptr;
}

// A plain read of t at offset 0 that is its last use in the block.
bool last_use_read(const operand &o, const running_live &live) {
  if (!(o.flags & OP_VAR) || !o.v || (o.flags & (VARADR | OP_REG)) || o.val.vmax != 0) return false;
  const var_desc *t = o.v;
  if (t->reg != 0 || !t->vtyp) return false;
  if (t->storage_class != SC_AUTO && t->storage_class != SC_REGISTER) return false;
  if (t->flags & V_ADDRESS_TAKEN) return false;
  return !live.has(t);
}

bool remove_conversion(flowgraph *b, IC *user, int which) {
  operand *o = operand_at(user, which);
  var_desc *t = o->v;
  if (names_count(user, t) != 1 || ic_is_volatile(user)) return false;
  IC *d = last_assignment(b, user, t);
  if (!d || !free_conversion(d) || ic_is_volatile(d)) return false;
  if (d->z.v != t || d->z.flags & DREFOBJ) return false;
  bool dref = (o->flags & DREFOBJ) != 0;
  if (dref && (d->q1.flags & DREFOBJ)) return false;
  if (!source_unchanged(d, user)) return false;
  if (tracing()) {
    std::printf("removing CONVERT (!must_convert)\n");
    print_IC(stdout, d);
    print_IC(stdout, user);
  }
  if (dref) {
    o->v = d->q1.v;
    o->val.vmax = d->q1.val.vmax;
  } else {
    *o = d->q1;
  }
  append_list(user->use_list, user->use_cnt, d->use_list, d->use_cnt);
  remove_IC_from_block(b, d);
  return true;
}

int late_pass_block(flowgraph *b) {
  if (tracing()) std::printf("late opt pass block %d\n", b->index);
  if (!b->start) return 0;
  running_live live;
  live.start(b);
  int removed = 0;
  for (IC *p = b->end;;) {
    // The set holds what is read after p: a variable outside it is read
    // by p for the last time.
    for (int which = 0; which < 3; which++) {
      const operand *o = operand_at(p, which);
      if (which == 2 && !(o->flags & DREFOBJ)) continue;
      if (!last_use_read(*o, live)) continue;
      if (remove_conversion(b, p, which)) {
        removed++;
        break;
      }
    }
    live.over(p);
    if (p == b->start) break;
    p = p->prev;
  }
  return removed;
}

}  // namespace

namespace regs_detail {

int late_pass(flowgraph *graph) {
  int removed = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) removed += late_pass_block(b);
  return removed;
}

}  // namespace regs_detail
