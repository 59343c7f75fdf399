// Jump optimization: dead blocks, branches to the next block, inverted
// branch pairs, merging of identical instructions across blocks and branch
// bypassing, repeated on a fresh flow graph until nothing changes.
#include <cstdio>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace flow_detail;

namespace {

bool changed;   // something changed in the current cycle

void note_change(bool counts_for_pass) {
  changed = true;
  if (counts_for_pass) opt_state.pass_changes |= 1;
}

bool is_comparison(const IC *p) { return p->code == IC_TEST || p->code == IC_COMPARE; }

bool volatile_operand(const operand &o) {
  if ((o.flags & DREFOBJ) && (o.dtyp & Q_VOLATILE)) return true;
  return (o.flags & OP_VAR) && o.v && o.v->vtyp && (o.v->vtyp->flags & Q_VOLATILE);
}

// A comparison that reads a volatile object is kept even when its branch goes.
bool reads_volatile(const IC *p) {
  return (p->typf & Q_VOLATILE) || volatile_operand(p->q1) || volatile_operand(p->q2);
}

// Codes that are never moved between blocks.
bool movable_code(int code) {
  return !(is_branch_code(code) || code == IC_TEST || code == IC_LABEL || code == IC_COMPARE || code == IC_PUSH ||
           code == IC_GETRETURN);
}

// Same code, type words and operands (a value-only q2 holds a byte count).
bool same_instruction(const IC *a, const IC *b) {
  if (a->code != b->code || a->typf != b->typf || a->typf2 != b->typf2) return false;
  if (!same_operand(&a->q1, &b->q1) || !same_operand(&a->q2, &b->q2) || !same_operand(&a->z, &b->z)) return false;
  return a->q2.flags || a->q2.val.vmax == b->q2.val.vmax;
}

// A fresh copy without change and use lists; a call keeps the target list
// of `p`, which gives it up.
IC *copy_instruction(IC *p) {
  IC *c = new_IC();
  *c = *p;
  c->prev = c->next = nullptr;
  c->change_list = c->use_list = nullptr;
  c->change_cnt = c->use_cnt = 0;
  c->arg_list = nullptr;
  c->arg_cnt = 0;
  c->copy = nullptr;
  p->call_list = nullptr;
  p->call_cnt = 0;
  return c;
}

void remove_moved(flowgraph *b, IC *p) {
  myfree(p->call_list);
  p->call_list = nullptr;
  p->call_cnt = 0;
  remove_IC_from_block(b, p);
}

// ---- dead blocks and trivial branches ------------------------------------------------

void delete_dead_block(flowgraph *b) {
  if (tracing()) std::printf("deleting dead block %d\n", b->index);
  while (b->start) {
    if (tracing()) print_IC(stdout, b->start);
    remove_IC_from_block(b, b->start);
  }
  if (b->branch_target) remove_predecessor(b->branch_target, b);
  b->branch_target = nullptr;
  note_change(true);
}

void delete_branch_to_next(flowgraph *b) {
  if (!b->branch_target || b->branch_target != b->fallthrough) return;
  if (!ends_with_branch(b)) ierror(0);
  if (tracing()) trace_ic("branch to following label deleted:", b->end);
  remove_predecessor(b->branch_target, b);
  remove_IC_from_block(b, b->end);
  b->branch_target = nullptr;
  changed = true;
  if (b->end && is_comparison(b->end) && !reads_volatile(b->end)) {
    if (tracing()) trace_ic("preceding comparison also deleted:", b->end);
    remove_IC_from_block(b, b->end);
  }
}

// bcc L1; bra L2; L1:  becomes  b!cc L2; bra L1; L1:
void invert_branch_over_bra(flowgraph *b) {
  if (!b->end || !is_cond_branch_code(b->end->code) || !b->branch_target) return;
  if (!branch_complement_allowed(b->end)) return;
  flowgraph *n = b->fallthrough;
  if (!n || !n->start || n->start->code != IC_BRA || !n->branch_target) return;
  if (n->fallthrough != b->branch_target) return;
  IC *bcc = b->end, *bra = n->start;
  int l1 = bcc->typf, l2 = bra->typf;
  if (tracing()) std::printf("changing bcc l%d;bra l%d;l%d to b!cc l%d\n", l1, l2, l1, l2);
  bcc->code = complement_branch(bcc->code);
  bcc->typf = l2;
  bra->typf = l1;
  flowgraph *t1 = b->branch_target, *t2 = n->branch_target;
  remove_predecessor(t1, b);
  add_predecessor(t1, n);
  remove_predecessor(t2, n);
  add_predecessor(t2, b);
  b->branch_target = t2;
  n->branch_target = t1;
  changed = true;
}

// ---- tail merging -------------------------------------------------------------------

// The instruction of predecessor p that would be executed last before s.
IC *last_instruction(const flowgraph *p, const flowgraph *s) {
  if (!p->end) return nullptr;
  IC *before_bra = p->end != p->start ? p->end->prev : nullptr;
  if (p->branch_target) return p->branch_target == s && p->end->code == IC_BRA ? before_bra : nullptr;
  if (p->end->code == IC_BRA) return before_bra;
  return p->fallthrough == s ? p->end : nullptr;
}

bool listed_twice(const flowgraph *s) {
  for (const flowlist *e = s->predecessors; e; e = e->next)
    for (const flowlist *f = e->next; f; f = f->next)
      if (e->graph == f->graph) return true;
  return false;
}

// The common last instruction of all predecessors of s, or none.
IC *common_tail(const flowgraph *s) {
  IC *first = nullptr;
  int count = 0;
  for (const flowlist *e = s->predecessors; e; e = e->next, count++) {
    IC *p = last_instruction(e->graph, s);
    if (!p || !movable_code(p->code) || p->code == IC_CALL) return nullptr;
    if (!first) first = p;
    else if (!same_instruction(first, p)) return nullptr;
  }
  return count >= 2 ? first : nullptr;
}

// The entry block is entered by the call as well, so it takes nothing.
void merge_tails(flowgraph *graph, flowgraph *s) {
  if (!s->start || s == graph || listed_twice(s)) return;
  IC *tail = common_tail(s);
  if (!tail) return;
  if (tracing()) trace_ic("moving instruction from preceding blocks to successor:", tail);
  IC *copy = copy_instruction(tail);
  insert_IC_into_block(s, s->start->code == IC_LABEL ? s->start : s->start->prev, copy);
  for (flowlist *e = s->predecessors; e; e = e->next) remove_moved(e->graph, last_instruction(e->graph, s));
  note_change(true);
}

// ---- hoisting -----------------------------------------------------------------------

IC *first_instruction(const flowgraph *s) {
  if (!s->start) return nullptr;
  if (s->start->code != IC_LABEL) return s->start;
  return s->start != s->end ? s->start->next : nullptr;
}

// No block but b can reach s (the entry block is reached by the call).
bool entered_only_from(const flowgraph *graph, const flowgraph *s, const flowgraph *b) {
  if (s == graph) return false;
  for (const flowlist *e = s->predecessors; e; e = e->next) {
    const flowgraph *p = e->graph;
    if (p == b) continue;
    if (p->branch_target == s) return false;
    if (p->fallthrough == s && !ends_with_bra(p)) return false;
  }
  return true;
}

bool hoistable(const IC *p) {
  if (!movable_code(p->code)) return false;
  return p->code != IC_CALL || (p->arg_cnt == 0 && !(p->next && p->next->code == IC_GETRETURN));
}

// The test or compare that the final branch of b reads.
IC *branch_comparison(const flowgraph *b) {
  IC *p = b->end;
  while (p != b->start) {
    p = p->prev;
    if (p->code != IC_FREEREG && p->code != IC_ALLOCREG) break;
  }
  if (p == b->end || !is_comparison(p)) ierror(0);
  return p;
}

bool shared_object(const var_desc *v) {
  return v->nesting == 0 || v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN ||
         (v->flags & V_ADDRESS_TAKEN);
}

bool registers_overlap(int a, int b) {
  if (a == b) return true;
  int ha[2], hb[2];
  int na = register_pair_halves(a, ha), nb = register_pair_halves(b, hb);
  for (int i = 0; i < na; i++)
    if (ha[i] == b) return true;
  for (int i = 0; i < nb; i++)
    if (hb[i] == a) return true;
  for (int i = 0; i < na; i++)
    for (int j = 0; j < nb; j++)
      if (ha[i] == hb[j]) return true;
  return false;
}

bool names_target(const operand &z, const operand &q) {
  if (!q.flags || !z.flags) return false;
  if ((z.flags & OP_VAR) && !(z.flags & DREFOBJ) && (q.flags & OP_VAR) && z.v == q.v) return true;
  return (z.flags & OP_REG) && (q.flags & OP_REG) && registers_overlap(z.reg, q.reg);
}

bool writes_memory(const IC *p) {
  if (p->code == IC_CALL || (p->z.flags & DREFOBJ)) return true;
  return (p->z.flags & OP_VAR) && p->z.v && shared_object(p->z.v);
}

bool reads_memory(const operand &q) {
  if (q.flags & DREFOBJ) return true;
  return (q.flags & OP_VAR) && !(q.flags & VARADR) && q.v && shared_object(q.v);
}

// Moving p before the comparison must not change what the comparison reads.
bool keeps_comparison(const IC *p, const IC *cmp) {
  if (names_target(p->z, cmp->q1) || names_target(p->z, cmp->q2)) return false;
  return !(writes_memory(p) && (reads_memory(cmp->q1) || reads_memory(cmp->q2)));
}

void hoist_common_head(flowgraph *graph, flowgraph *b) {
  if (disable_mask & 2) return;
  if (!b->end || !is_cond_branch_code(b->end->code)) return;
  flowgraph *s1 = b->fallthrough, *s2 = b->branch_target;
  if (!s1 || !s2 || s1 == s2) return;
  IC *a = first_instruction(s1), *c = first_instruction(s2);
  if (!a || !c || !same_instruction(a, c) || !hoistable(a) || !hoistable(c)) return;
  if (!entered_only_from(graph, s1, b) || !entered_only_from(graph, s2, b)) return;
  IC *cmp = branch_comparison(b);
  if (!keeps_comparison(a, cmp)) return;
  if (tracing()) trace_ic("moving instruction from following blocks to predecessor:", a);
  insert_IC_into_block(b, cmp->prev, copy_instruction(a));
  remove_moved(s1, a);
  remove_moved(s2, c);
  note_change(true);
}

// ---- branch bypassing ---------------------------------------------------------------

// The "bra" that s consists of (after a leading label), or none.
IC *leading_bra(const flowgraph *s) {
  if (!s->start) return nullptr;
  if (s->start->code == IC_BRA) return s->start;
  if (s->start->code == IC_LABEL && s->start != s->end && s->start->next->code == IC_BRA) return s->start->next;
  return nullptr;
}

void bypass_branches_to(flowgraph *s) {
  IC *bra = leading_bra(s);
  if (!bra || !s->branch_target) return;
  flowlist *next;
  for (flowlist *e = s->predecessors; e; e = next) {
    next = e->next;
    flowgraph *p = e->graph;
    if (p->branch_target != s) continue;
    if (!ends_with_branch(p)) ierror(0);
    if (p->end->typf == bra->typf) continue;
    p->end->typf = bra->typf;
    if (tracing()) {
      std::printf("branch bypassed to L%d:\n", bra->typf);
      print_IC(stdout, p->end);
    }
    remove_predecessor(s, p);
    add_predecessor(s->branch_target, p);
    p->branch_target = s->branch_target;
    note_change(true);
  }
}

bool optimize_once(flowgraph *graph) {
  changed = false;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (b->index > 0) {
      delete_dead_block(b);
      continue;
    }
    b->index = -b->index;
    delete_branch_to_next(b);
    invert_branch_over_bra(b);
    merge_tails(graph, b);
    hoist_common_head(graph, b);
  }
  for (flowgraph *b = graph; b; b = b->fallthrough) bypass_branches_to(b);
  return changed;
}

}  // namespace

flowgraph *jump_optimization() {
  for (;;) {
    flowgraph *graph = construct_flowgraph();
    mark_reachable(graph);
    if (tracing()) {
      std::printf("jump_optimization() pass\n");
      print_flowgraph(graph);
    }
    if (!optimize_once(graph)) return graph;
    free_flowgraph(graph);
  }
}
