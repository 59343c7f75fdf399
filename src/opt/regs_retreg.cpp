// check_retreg: the assigned variables enter their registers.  In every
// block that holds a variable in a register its operands become register
// operands; where a neighbouring block keeps the variable elsewhere, a load
// at the block's start or a save at its end moves it between the register
// and its memory slot.
#include <cstdio>
#include <vector>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace regs_detail;

namespace {

bool detail() { return debug_mask & DEBUG_REGS_DETAIL; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

bool holds(const flowgraph *b, const assignment &a) { return b && b->regv[a.r] == a.v; }

bool live_in(const flowgraph *b, const assignment &a) { return b->av_in && bvtest(b->av_in, size_t(a.index)); }
bool live_out(const flowgraph *b, const assignment &a) { return b->av_out && bvtest(b->av_out, size_t(a.index)); }

bool names_variable(const operand &o, const var_desc *v) {
  return (o.flags & (OP_VAR | OP_REG | VARADR)) == OP_VAR && o.v == v;
}

// A const-var takes the register only where the register pays; its other
// uses stay constants.
void rewrite_block(flowgraph *b, const assignment &a) {
  bool constant = is_const_var(a.v);
  for (IC *p = b->start;; p = p->next) {
    if (p->code == IC_ALLOCREG && regs_overlap(p->q1.reg, a.r)) ierror(0);
    for (operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!names_variable(*o, a.v)) continue;
      if (constant && register_savings(p, a.r, o) <= 0) continue;
      o->flags |= OP_REG;
      o->reg = a.r;
    }
    if (p == b->end) break;
  }
}

// The block's first block must load its live variables: nothing provides
// them on entry.  Every other block loads when a predecessor keeps the
// variable elsewhere.
bool needs_load(const flowgraph *graph, const flowgraph *b, const assignment &a) {
  if (!holds(b, a) || !live_in(b, a)) return false;
  if (b == graph) return true;
  for (const flowlist *e = b->predecessors; e; e = e->next)
    if (!holds(e->graph, a)) return true;
  return false;
}

// A block saves when a successor does not find the variable in the register
// (it keeps it elsewhere or loads it from memory), and where the function
// returns with a static or external variable in a register.
bool needs_save(const flowgraph *graph, const flowgraph *b, const assignment &a) {
  if (!holds(b, a) || !live_out(b, a) || is_const_var(a.v)) return false;
  std::vector<flowgraph *> next = successors(b);
  if (next.empty()) return true;
  for (flowgraph *s : next)
    if (!holds(s, a) || needs_load(graph, s, a)) return true;
  return false;
}

// A const-var is loaded from its constant.
IC *load_ic(const assignment &a) {
  int typf = type_word(a.v->vtyp);
  operand from = is_const_var(a.v) ? const_var_constant(a.v) : variable_operand(a.v, 0);
  return new_move(IC_MOVE, typf, 0, from, variable_operand(a.v, a.r), type_size(a.v->vtyp));
}

IC *save_ic(const assignment &a) {
  int typf = type_word(a.v->vtyp);
  return new_move(IC_MOVE, typf, 0, variable_operand(a.v, a.r), variable_operand(a.v, 0), type_size(a.v->vtyp));
}

void place_load(flowgraph *b, const assignment &a) {
  IC *after = b->start->code == IC_LABEL ? b->start : b->start->prev;
  IC *p = load_ic(a);
  p->line = b->start->line;
  p->file = b->start->file;
  insert_IC_into_block(b, after, p);
}

// Before a final branch with its comparison and before a final set-return:
// the code generator keeps the condition and the return value in registers
// a store could change.
IC *save_position(flowgraph *b) {
  IC *p = b->end;
  if (p && is_branch_code(p->code)) {
    p = p == b->start ? nullptr : p->prev;
    if (p && is_cond_branch_code(b->end->code)) {
      while (p && (p->code == IC_ALLOCREG || p->code == IC_FREEREG) && p != b->start) p = p->prev;
      if (!p || (p->code != IC_COMPARE && p->code != IC_TEST)) ierror(0);
      p = p == b->start ? nullptr : p->prev;
    }
  }
  while (p && (p->code == IC_SETRETURN || p->code == IC_FREEREG || p->code == IC_ALLOCREG)) p = p == b->start ? nullptr : p->prev;
  return p ? p : b->start->prev;
}

// The final set-return of the block, or nullptr.
const IC *final_set_return(const flowgraph *b) {
  for (const IC *p = b->end; p; p = p == b->start ? nullptr : p->prev) {
    if (p->code == IC_SETRETURN) return p;
    if (p->code != IC_FREEREG && p->code != IC_ALLOCREG && !is_branch_code(p->code)) return nullptr;
  }
  return nullptr;
}

bool names_register(const operand &o, int r) { return (o.flags & OP_REG) && regs_overlap(o.reg, r); }

// A block that returns the register's value stores it before the set-return
// (save_position): the return register is loaded last, so the store cannot
// change it.
void trace_return_register(const flowgraph *b, const assignment &a) {
  const IC *ret = final_set_return(b);
  if (!ret || !names_register(ret->q1, a.r) || !(debug_mask & (DEBUG_REGS_TRACE | DEBUG_REGS_DETAIL))) return;
  std::printf("check_retreg: %s\n", register_name(a.r));
  std::printf("save at end, markretreg=%s\n", register_name(ret->z.flags & OP_REG ? ret->z.reg : a.r));
}

void place_save(flowgraph *b, const assignment &a) {
  trace_return_register(b, a);
  IC *p = save_ic(a);
  p->line = b->end->line;
  p->file = b->end->file;
  insert_IC_into_block(b, save_position(b), p);
}

// A register parameter that the first block needs at once goes straight
// from its arrival register into its register, when the parameters are
// still to be loaded and nothing branches back to the function's start.
bool loads_directly(const flowgraph *graph, const flowgraph *b, const assignment &a) {
  if (b != graph || graph->predecessors || opt_state.parameters_loaded) return false;
  int arrival = a.v->reg < 0 ? -a.v->reg : a.v->reg;
  return (a.v->flags & V_REG_PARAMETER) && arrival > 0 && arrival <= MAXR;
}

// The successors of b that need the variable in memory: it is live there
// and they do not find it in the register.
std::vector<flowgraph *> needing_memory(const flowgraph *graph, const flowgraph *b, const assignment &a) {
  std::vector<flowgraph *> out;
  for (flowgraph *s : successors(b))
    if (live_in(s, a) && (!holds(s, a) || needs_load(graph, s, a))) out.push_back(s);
  return out;
}

bool single_predecessor(const flowgraph *s, const flowgraph *b) {
  return s->predecessors && s->predecessors->graph == b && !s->predecessors->next;
}

// A store that only some successors need goes to their starts when b is
// their only predecessor (a loop's exit into its footer): the path that
// stays in the register does not pay for it.  `blocks` gets those
// successors; false when the store stays at the end of b.
bool save_on_edges(const flowgraph *graph, const flowgraph *b, const assignment &a, std::vector<flowgraph *> &blocks) {
  blocks = needing_memory(graph, b, a);
  if (blocks.empty() || blocks.size() == successors(b).size()) return false;
  for (const flowgraph *s : blocks)
    if (s == graph || !s->start || !single_predecessor(s, b)) return false;
  return true;
}

void place_edge_save(flowgraph *s, const assignment &a, const flowgraph *from) {
  IC *after = s->start->code == IC_LABEL ? s->start : s->start->prev;
  IC *p = save_ic(a);
  p->line = from->end->line;
  p->file = from->end->file;
  insert_IC_into_block(s, after, p);
}

struct boundary_moves {
  flowgraph *b;
  const assignment *a;
  bool load, save;
};

}  // namespace

namespace regs_detail {

void check_retreg(flowgraph *graph, const assignment *list, int count) {
  std::vector<boundary_moves> moves;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (detail()) std::printf("block %d:\n", b->index);
    for (int k = 0; k < count; k++) {
      const assignment &a = list[k];
      if (!holds(b, a) || !b->start) continue;
      boundary_moves m{b, &a, needs_load(graph, b, a), needs_save(graph, b, a)};
      if (detail()) {
        std::printf("(%s),%ld(%p) assigned to %s\n", name_of(a.v), long(a.v->offset), static_cast<void *>(a.v),
                    register_name(a.r));
        if (live_in(b, a)) std::printf("active at the start of block\n");
        if (live_out(b, a)) std::printf("active at the end of block\n");
        if (m.save) std::printf("\thave to save it at end of block\n");
        if (m.load) std::printf("\thave to load it at start of block\n");
      }
      moves.push_back(m);
    }
  }
  for (const boundary_moves &m : moves) rewrite_block(m.b, *m.a);
  std::vector<flowgraph *> edge_blocks;
  for (const boundary_moves &m : moves) {
    if (m.save && !save_on_edges(graph, m.b, *m.a, edge_blocks)) place_save(m.b, *m.a);
    if (m.load && loads_directly(graph, m.b, *m.a)) give_parameter_register(m.a->v, m.a->r);
    else if (m.load) place_load(m.b, *m.a);
  }
  // The stores at the start of a successor go in front of its loads: a load
  // may take the register the store reads.
  for (const boundary_moves &m : moves) {
    if (!m.save || !save_on_edges(graph, m.b, *m.a, edge_blocks)) continue;
    for (flowgraph *s : edge_blocks) place_edge_save(s, *m.a, m.b);
  }
}

}  // namespace regs_detail
