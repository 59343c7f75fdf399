// Loop-invariant code motion: carrying out the recorded moves into the
// loop header.
#include <cstdio>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/loop_induction.h"
#include "opt/loop_invariant.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace loop_detail::licm {

namespace {

void detach(flowgraph *b, IC *p) {
  if (b->start == p && b->end == p) b->start = b->end = nullptr;
  else if (b->start == p) b->start = p->next;
  else if (b->end == p) b->end = p->prev;
  if (p->prev) p->prev->next = p->next;
  else first_ic = p->next;
  if (p->next) p->next->prev = p->prev;
  else last_ic = p->prev;
  p->prev = p->next = nullptr;
}

void append_to_header(IC *p) {
  flowgraph *h = state.loop.header;
  insert_IC_into_block(h, h->end, p);
}

varlist *single_entry(var_desc *v) {
  auto *l = static_cast<varlist *>(mymalloc(sizeof(varlist)));
  l[0] = varlist{v, 0};
  return l;
}

bool names(const varlist &e, const var_desc *from, bool objects_only) {
  return e.v == from && (!objects_only || (e.flags & DREFOBJ));
}

// The reads through the variable become reads through the temporary; of
// the writes only a store through it does (the IC may still write the
// variable itself).  Each IC owns its lists.
void rename_in_lists(IC *p, const var_desc *from, var_desc *to) {
  for (int k = 0; k < p->use_cnt; k++)
    if (names(p->use_list[k], from, false)) p->use_list[k].v = to;
  for (int k = 0; k < p->change_cnt; k++)
    if (names(p->change_list[k], from, true)) p->change_list[k].v = to;
}

// The readers of a forwarded target, found invariant through it, read the
// temporary that now holds its value (the target itself is set from the
// temporary only inside the loop).
void read_forwarded_temporaries(IC *p) {
  auto reads = state.forwarded_reads.find(p);
  if (reads == state.forwarded_reads.end()) return;
  for (const forwarded_read &r : reads->second) {
    var_desc *temp = state.forwarded[r.def].temp;
    if (!temp) ierror(0);
    for (operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!(o->flags & OP_VAR) || (o->flags & VARADR) || o->v != r.v) continue;
      if (o == &p->z && !(o->flags & DREFOBJ)) continue;
      if (o == &p->q1 && p->code == IC_ADDRESS && !(o->flags & DREFOBJ)) continue;
      o->v = temp;
    }
    rename_in_lists(p, r.v, temp);
  }
}

// z = a op b  becomes  tmp = a op b in the header and z = tmp in the loop.
void move_computation(flowgraph *block, IC *p) {
  int t = value_type(p) & (TYPE_MASK | Q_UNSIGNED | Q_BOOL | Q_SIGNED);
  var_desc *tmp = new_temporary(t, nullptr);
  auto forwarded = state.forwarded.find(def_of(p));
  if (forwarded != state.forwarded.end()) forwarded->second.temp = tmp;
  IC *m = new_IC();
  m->code = IC_MOVE;
  m->typf = t;
  m->q1 = variable_operand(tmp);
  m->q2.val.vmax = sizetab[type_code_of(t)];
  m->z = p->z;
  m->line = p->line;
  m->file = p->file;
  m->change_list = p->change_list;
  m->change_cnt = p->change_cnt;
  m->use_list = single_entry(tmp);
  m->use_cnt = 1;
  p->change_list = single_entry(tmp);
  p->change_cnt = 1;
  p->z = variable_operand(tmp);
  insert_IC_into_block(block, p, m);
  detach(block, p);
  append_to_header(p);
}

}  // namespace

uint32_t carry_out_moves() {
  uint32_t changes = 0;
  for (const motion &m : state.moves) {
    if (tracing()) {
      std::printf(m.kind == motion_kind::whole ? "moving IC out of loop:\n" : "moving computation out of loop:\n");
      print_IC(stdout, m.p);
    }
    read_forwarded_temporaries(m.p);
    if (m.kind == motion_kind::whole) {
      detach(m.block, m.p);
      append_to_header(m.p);
      changes |= 1;
    } else {
      move_computation(m.block, m.p);
      changes |= 3;
    }
  }
  return changes;
}


}  // namespace loop_detail::licm
