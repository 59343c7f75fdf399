// Local combining, the first register step of the final stage.  Inside a
// block, a temporary that only carries a value from one IC to the next is
// removed:
//  - result forwarding: "p: t = a op b; c: move t -> u" becomes
//    "p: u = a op b" (c turns into a nop);
//  - load forwarding: "p: move *q -> t; c: ... t ..." becomes
//    "c: ... *q ..." (p turns into a nop).
// Both need that t is read by nothing after c and is dead at the block's
// end.  The set L of those variables is built walking each block backwards.
#include <cstdio>
#include <cstring>
#include <vector>

#include "main/settings.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace regs_detail;

namespace regs_detail {

namespace {
flowgraph *kept_graph = nullptr;  // the analysis local combining leaves for the next step
}

flowgraph *local_analysis() {
  if (kept_graph) return kept_graph;
  release_variable_tables();
  num_vars();
  kept_graph = construct_flowgraph();
  create_alias(kept_graph, opt_state.mask);
  active_vars(kept_graph);
  return kept_graph;
}

void end_local_analysis() {
  if (!kept_graph) return;
  free_alias(kept_graph);
  free_flowgraph(kept_graph);
  kept_graph = nullptr;
  release_variable_tables();
}

void append_list(varlist *&to, int &to_cnt, const varlist *from, int from_cnt) {
  if (from_cnt <= 0 || !from) return;
  size_t bytes = sizeof(varlist) * size_t(to_cnt + from_cnt);
  to = static_cast<varlist *>(to ? myrealloc(to, bytes) : mymalloc(bytes));
  std::memcpy(to + to_cnt, from, sizeof(varlist) * size_t(from_cnt));
  to_cnt += from_cnt;
}

operand *operand_at(IC *p, int which) { return which == 0 ? &p->q1 : which == 1 ? &p->q2 : &p->z; }

int names_count(const IC *p, const var_desc *v) {
  int n = 0;
  for (const operand *o : {&p->q1, &p->q2, &p->z})
    if ((o->flags & OP_VAR) && o->v == v) n++;
  return n;
}

void make_nop(IC *p) {
  p->code = IC_NOP;
  p->q1 = p->q2 = p->z = operand{};
  p->typf = p->typf2 = 0;
  myfree(p->change_list);
  myfree(p->use_list);
  p->change_list = p->use_list = nullptr;
  p->change_cnt = p->use_cnt = 0;
}

}  // namespace regs_detail

namespace {

bool tracing() { return debug_mask & DEBUG_REGS_TRACE; }

void trace_pair(const char *text, const IC *p, const IC *c) {
  std::printf("%s", text);
  print_IC(stdout, p);
  print_IC(stdout, c);
}

// ---- the set L -----------------------------------------------------------------------
// Variables that something after the current IC may still read: live at the
// block's end, or named by an IC already passed (counted, so that the walk
// can step forward again).  Every operand that names a variable reads it
// or, dereferenced, reads the pointer, so all of them count (not only the
// plain ones).  A variable without a number counts as read.
struct read_later {
  std::vector<bool> live_out;
  std::vector<int> named;
  void start(const flowgraph *b) {
    live_out.assign(size_t(av_state.var_count), false);
    named.assign(size_t(av_state.var_count), 0);
    if (!b->av_out) return;
    for (int i = 0; i < av_state.var_count; i++)
      if (bvtest(b->av_out, size_t(i))) live_out[size_t(i)] = true;
  }
  bool has(const var_desc *v) const {
    int i = variable_index(v);
    return i < 0 || i >= int(named.size()) || live_out[size_t(i)] || named[size_t(i)] > 0;
  }
  void count(const IC *p, int step) {
    for (const operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!(o->flags & OP_VAR) || !o->v) continue;
      int i = variable_index(o->v);
      if (i >= 0 && i < int(named.size())) named[size_t(i)] += step;
    }
  }
  void add(const IC *p) { count(p, 1); }
  void remove(const IC *p) { count(p, -1); }
};

// ---- shared tests --------------------------------------------------------------------

int64_t scalar_size(int typf) {
  int code = type_code_of(typf);
  return is_scalar_code(code) && code <= MAX_TYPE ? sizetab[code] : -1;
}

// A "move" of a whole scalar of its type.
bool whole_scalar_move(const IC *p) {
  return p->code == IC_MOVE && scalar_size(p->typf) > 0 && p->q2.val.vmax == scalar_size(p->typf);
}

bool has_source(const IC *p) { return p->q1.flags || p->q2.flags; }

// A variable of the function's own frame that only its operands reach and
// that no register is tied to.
bool private_temporary(const operand &o) {
  if ((o.flags & (OP_VAR | DREFOBJ | VARADR | OP_REG)) != OP_VAR || !o.v) return false;
  const var_desc *v = o.v;
  if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return false;
  if (v->flags & V_ADDRESS_TAKEN) return false;
  return v->reg == 0 && v->vtyp && !(v->vtyp->flags & Q_VOLATILE);
}

// A target the combined IC may write: no register variable (the argument
// registers of calls keep their own protocol).
bool plain_target(const operand &z) {
  if (!(z.flags & OP_VAR) || !z.v) return false;
  if (z.flags & (OP_REG | VARADR)) return false;
  return z.v->reg == 0;
}

bool reads_through(const operand &o, const var_desc *v) {
  return (o.flags & (OP_VAR | DREFOBJ)) == (OP_VAR | DREFOBJ) && o.v == v;
}

// Codes whose operands may take another value form: operations, moves,
// comparisons, pushes and the return value (not calls, labels or the
// register bookkeeping).
bool ordinary_code(int c) {
  switch (c) {
    case IC_MOVE: case IC_PUSH: case IC_SETRETURN: case IC_CONVERT: case IC_TEST: case IC_COMPARE:
    case IC_OR: case IC_EOR: case IC_AND: case IC_LSL: case IC_LSR: case IC_ADD: case IC_SUB:
    case IC_MUL: case IC_DIV: case IC_MOD: case IC_NEGATE: case IC_NOT: case IC_NEG:
    case IC_ADDI2P: case IC_SUBIFP: case IC_SUBPFP:
      return true;
    default: return false;
  }
}

// ---- result forwarding ---------------------------------------------------------------

bool result_forwarding_types(const IC *p, const IC *c) {
  if (p->code == IC_ADDRESS || p->code == IC_ADDI2P || p->code == IC_SUBIFP) return c->typf == p->typf2;
  if (c->typf != p->typf) return false;
  return p->code != IC_MOVE || whole_scalar_move(p);
}

bool may_forward_result(const IC *p, const IC *c, const read_later &L) {
  if (!whole_scalar_move(c)) return false;
  const operand &t = c->q1;
  if (!private_temporary(t) || !same_operand(&t, &p->z)) return false;
  if (!plain_target(c->z) || c->z.v == t.v) return false;
  if (L.has(t.v)) return false;
  if (!(ordinary_code(p->code) || p->code == IC_ADDRESS || p->code == IC_GETRETURN)) return false;
  if (ic_is_volatile(p) || ic_is_volatile(c)) return false;
  if (!result_forwarding_types(p, c)) return false;
  // p must not read through the variable it is about to write as a whole:
  // a wide access would use the pointer after its first half changed.
  if (!(c->z.flags & DREFOBJ) && (reads_through(p->q1, c->z.v) || reads_through(p->q2, c->z.v))) return false;
  return true;
}

void forward_result(IC *p, IC *c) {
  if (tracing()) trace_pair("local combine(3):\n", p, c);
  p->z = c->z;
  myfree(p->change_list);
  p->change_list = c->change_list;
  p->change_cnt = c->change_cnt;
  c->change_list = nullptr;
  c->change_cnt = 0;
  append_list(p->use_list, p->use_cnt, c->use_list, c->use_cnt);
  make_nop(c);
}

// ---- load forwarding -----------------------------------------------------------------

// A dereference through a variable, or (when the target does not want them
// loaded) a static or external variable.
bool loadable_source(const operand &s) {
  if ((s.flags & (OP_VAR | DREFOBJ | VARADR)) == (OP_VAR | DREFOBJ) && s.v) return true;
  if (static_cse || (s.flags & (OP_VAR | DREFOBJ | VARADR | OP_REG)) != OP_VAR || !s.v) return false;
  return s.v->storage_class == SC_STATIC || s.v->storage_class == SC_EXTERN;
}

// The source operand of c (0 q1, 1 q2) that reads t at p's offset, or -1.
int reader_of(const IC *c, const operand &t) {
  if (names_count(c, t.v) != 1) return -1;
  if (same_operand(&c->q1, &t)) return 0;
  if (same_operand(&c->q2, &t)) return 1;
  return -1;
}

int may_forward_load(const IC *p, const IC *c, const read_later &L) {
  if (!whole_scalar_move(p) || !loadable_source(p->q1)) return -1;
  if (!private_temporary(p->z) || L.has(p->z.v)) return -1;
  if (!ordinary_code(c->code)) return -1;
  if ((c->code == IC_MOVE || c->code == IC_PUSH) && c->q2.val.vmax != p->q2.val.vmax) return -1;
  int which = reader_of(c, p->z);
  if (which < 0) return -1;
  if (scalar_size(access_type(c, which)) != p->q2.val.vmax) return -1;
  if (ic_is_volatile(p) || ic_is_volatile(c)) return -1;
  // A pointer the source reads through must not be the variable c writes.
  if ((p->q1.flags & DREFOBJ) && (c->z.flags & OP_VAR) && !(c->z.flags & DREFOBJ) && c->z.v == p->q1.v) return -1;
  return which;
}

void forward_load(IC *p, IC *c, int which) {
  if (tracing()) trace_pair("local combine:\n", p, c);
  (which == 0 ? c->q1 : c->q2) = p->q1;
  append_list(c->use_list, c->use_cnt, p->use_list, p->use_cnt);
  make_nop(p);
}

// ---- the walk ------------------------------------------------------------------------

IC *preceding_ic(const flowgraph *b, IC *c) {
  if (c == b->start) return nullptr;
  for (IC *p = c->prev; p; p = p->prev) {
    if (p->code != IC_NOP) return p;
    if (p == b->start) return nullptr;
  }
  return nullptr;
}

bool try_combine(IC *c, IC *p, const read_later &L) {
  if (may_forward_result(p, c, L)) {
    forward_result(p, c);
    return true;
  }
  int which = may_forward_load(p, c, L);
  if (which < 0) return false;
  forward_load(p, c, which);
  return true;
}

IC *following_ic(const flowgraph *b, IC *c) {
  for (IC *n = c; n != b->end;) {
    n = n->next;
    if (n->code != IC_NOP) return n;
  }
  return nullptr;
}

// The backward walk over one block.  After a rewrite of p and c the walk
// goes on at the first IC after c (whose predecessor or operands may have
// changed), or at the later of p and c that is left: nothing after that
// point changed, so this examines the block again from its end without
// repeating the work.
int combine_block(flowgraph *b) {
  read_later L;
  L.start(b);
  int changes = 0;
  for (IC *c = b->end;;) {
    if (c->code != IC_NOP && has_source(c)) {
      IC *p = preceding_ic(b, c);
      if (p && try_combine(c, p, L)) {
        changes++;
        IC *n = following_ic(b, c);
        if (n) {
          L.remove(n);
          c = n;
        } else if (c->code == IC_NOP) {
          c = p;
        }
        continue;
      }
    }
    L.add(c);
    if (c == b->start) return changes;
    c = c->prev;
  }
}

}  // namespace

int local_combining() {
  if (tracing()) std::printf("local combining\n");
  flowgraph *graph = local_analysis();  // kept for the temporaries
  int changes = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough)
    if (b->start) changes += combine_block(b);
  return changes;
}
