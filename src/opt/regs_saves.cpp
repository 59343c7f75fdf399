// insert_saves: a variable that lives in a register the callee may change
// and that is still needed after the call is stored into its memory before
// the call's argument set-up and loaded back after the call has delivered
// its result.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ic/scratch.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/regs.h"
#include "opt/regs_alloc.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace regs_detail {

namespace {

struct crossing {
  IC *call;
  const assignment *a;
  IC *save_at, *reload_at;  // the new ICs go after these
};

// The moves into argument registers and the pushes directly before a call
// belong to it: the register state they set up must reach the call intact.
bool sets_up_argument(const IC *p) {
  if (p->code == IC_PUSH || p->code == IC_ALLOCREG) return true;
  if (p->code != IC_MOVE) return false;
  const operand &z = p->z;
  return (z.flags & (OP_VAR | OP_REG | DREFOBJ)) == (OP_VAR | OP_REG) && z.v && z.v->reg > 0 &&
         !(z.v->flags & V_REG_PARAMETER);
}

// The save goes in front of the call's argument set-up (after the block's
// label); nullptr: at the head of the list.
IC *save_after(const flowgraph *b, IC *call) {
  IC *p = call;
  while (p != b->start && sets_up_argument(p->prev)) p = p->prev;
  if (p == b->start && p->code == IC_LABEL) return p;
  return p->prev;
}

// The reload follows the releases of the argument registers and the
// get-return that takes the result (a block temporary's register may be
// allocated in between): A still holds the result until the get-return.
IC *reload_after(const flowgraph *b, IC *call) {
  IC *p = call;
  auto skipped = [](int code) { return code == IC_NOP || code == IC_FREEREG || code == IC_ALLOCREG; };
  while (p != b->end && skipped(p->next->code)) p = p->next;
  if (p != b->end && p->next->code == IC_GETRETURN) p = p->next;
  return p;
}

// A get-return that stores the result through a pointer held in a register
// the call changes cannot run before the pointer's reload, and the reload
// cannot come first (the result is in the accumulator until the get-return).
// The get-return then takes the result into a new temporary, and a move
// after the reloads stores it through the reloaded pointer.
bool stores_through(const IC *p, int r) {
  const operand &z = p->z;
  return p->code == IC_GETRETURN && (z.flags & (OP_REG | DREFOBJ)) == (OP_REG | DREFOBJ) && regs_overlap(z.reg, r);
}

void split_get_return(flowgraph *b, IC *g) {
  var_desc *t = new_temporary(g->typf, nullptr);
  IC *store = new_move(IC_MOVE, g->typf, 0, variable_operand(t, 0), g->z, type_size(t->vtyp));
  store->line = g->line;
  store->file = g->file;
  store->change_list = g->change_list;
  store->change_cnt = g->change_cnt;
  g->change_list = nullptr;
  g->change_cnt = 0;
  g->z = variable_operand(t, 0);
  insert_IC_into_block(b, g, store);
}

// A const-var is only reloaded, from its constant.
IC *register_move(const assignment &a, bool to_memory, const IC *near) {
  int typf = type_word(a.v->vtyp);
  operand reg = variable_operand(a.v, a.r);
  operand mem = is_const_var(a.v) ? const_var_constant(a.v) : variable_operand(a.v, 0);
  IC *p = new_move(IC_MOVE, typf, 0, to_memory ? reg : mem, to_memory ? mem : reg, type_size(a.v->vtyp));
  p->line = near->line;
  p->file = near->file;
  return p;
}

void find_crossings(const flowgraph *b, const assignment *list, int count, int rows, int64_t disable,
                    std::vector<crossing> &out) {
  size_t bytes = bvsize(size_t(rows > 0 ? rows : 1));
  std::vector<bvtype> live(bytes / sizeof(bvtype));
  std::memcpy(live.data(), b->av_out, bytes);
  for (IC *p = b->end;; p = p->prev) {
    if (p->code == IC_CALL)
      for (int k = 0; k < count; k++) {
        const assignment &a = list[k];
        if (b->regv[a.r] != a.v || !bvtest(live.data(), size_t(a.index))) continue;
        if (call_clobbers(p, a.r, disable)) out.push_back(crossing{p, &a, nullptr, nullptr});
      }
    live_step_back(p, live.data(), rows);
    if (p == b->start) break;
  }
}

}  // namespace

void insert_saves(flowgraph *graph, const assignment *list, int count, int rows, int64_t disable) {
  if (alloc_trace()) std::printf("insert_saves\n");
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (!b->start || !b->av_out) continue;
    std::vector<crossing> found;
    find_crossings(b, list, count, rows, disable, found);
    // The places are found before anything is inserted.  A call's save may
    // land right after the previous call's get-return, where that call's
    // reloads go too: the reloads are inserted last, so they come first.
    for (crossing &c : found) {
      c.save_at = save_after(b, c.call);
      c.reload_at = reload_after(b, c.call);
      if (alloc_detail())
        std::printf("save %s(%s) around call in block %d\n", register_name(c.a->r), variable_name(c.a->v), b->index);
    }
    for (const crossing &c : found)
      if (!is_const_var(c.a->v)) insert_IC_into_block(b, c.save_at, register_move(*c.a, true, c.call));
    for (const crossing &c : found)
      if (stores_through(c.reload_at, c.a->r)) split_get_return(b, c.reload_at);
    for (const crossing &c : found) insert_IC_into_block(b, c.reload_at, register_move(*c.a, false, c.call));
  }
}

}  // namespace regs_detail
