// The assignment of temporaries to registers, run by the final stage
// before the global allocation (after the late pass of regs_late.cpp).
//
// A temporary of a block is a variable that the block defines and that is
// dead at the block's end.  Each of its live ranges inside the block (from
// a definition to the last read before the next definition) may get a
// register of its own: the range's operands name the register, an
// "allocreg" before the definition and a "freereg" after the last read
// tell the code generator that the register is taken.  Walking the block
// backwards, a register-usage count per register says which registers are
// free at the current IC.
#include <cstdio>
#include <vector>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "opt/regs_temps.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace regs_detail;
using namespace regs_temps_detail;

namespace {

bool tracing() { return debug_mask & DEBUG_REGS_TRACE; }
bool detail() { return debug_mask & DEBUG_REGS_DETAIL; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

std::vector<IC *> block_ics(const flowgraph *b) {
  std::vector<IC *> ics;
  if (!b->start) return ics;
  for (IC *p = b->start;; p = p->next) {
    ics.push_back(p);
    if (p == b->end) break;
  }
  return ics;
}

// ---- the registers temporaries may take ----------------------------------------------

// Registers a temporary never takes, for the whole function: reserved ones,
// registers calls preserve (using one costs its save in the prologue),
// registers that are not general purpose (the index registers serve the
// code generator's addressing and transfers), the arrival registers of
// parameters, and the code generator's room: the two highest free scratch
// registers of every size, which it takes for its own temporaries (the
// global allocation leaves the same two).
struct register_room {
  bool blocked[MAXR + 1] = {};
  std::vector<int> order;  // the others, highest first
};

// A register that holds chars, ints and near pointers alike (for a pair:
// both halves do); the accumulator and the index registers do not.
bool general_word(int r) { return register_usable(r, T_CHAR, 0) && register_usable(r, T_NPOINTER, 0); }

bool general_register(int r) {
  int h[2];
  if (register_pair_halves(r, h)) return general_word(h[0]) && general_word(h[1]);
  return general_word(r);
}

void leave_code_generator_room(bool *blocked) {
  for (int bytes = 1; bytes <= 8; bytes++) {
    int left = 0;
    for (int r = MAXR; r >= 1 && left < 2; r--) {
      if (regsize[r] != bytes || !regscratch[r] || regsa[r] || blocked[r]) continue;
      mark_register(blocked, r);
      ++left;
    }
  }
}

void block_parameter_registers(bool *blocked) {
  for (IC *p = first_ic; p; p = p->next)
    for (const operand *o : {&p->q1, &p->q2, &p->z})
      if ((o->flags & OP_VAR) && o->v && (o->v->flags & V_REG_PARAMETER) && o->v->reg != 0)
        mark_register(blocked, o->v->reg < 0 ? -o->v->reg : o->v->reg);
}

register_room make_room() {
  register_room room;
  bool reserved[MAXR + 1] = {};
  for (int r = 1; r <= MAXR; r++)
    if (regsa[r]) mark_register(reserved, r);
  leave_code_generator_room(reserved);
  for (int r = 1; r <= MAXR; r++) room.blocked[r] = reserved[r];
  for (int r = 1; r <= MAXR; r++) {
    int h[2];
    bool pair = register_pair_halves(r, h);
    bool scratch = regscratch[r] && (!pair || (regscratch[h[0]] && regscratch[h[1]]));
    if (!scratch || !general_register(r)) room.blocked[r] = true;
  }
  block_parameter_registers(room.blocked);
  for (int r = MAXR; r >= 1; r--) {
    int h[2];
    bool pair = register_pair_halves(r, h);
    if (room.blocked[r] || (pair && (room.blocked[h[0]] || room.blocked[h[1]]))) continue;
    room.order.push_back(r);
  }
  return room;
}

// ---- live ranges ---------------------------------------------------------------------

// A temporary of the block: an automatic variable of the frame that only
// operands reach, of a type a register can hold, dead at the block's end.
bool temporary_candidate(const var_desc *v, const flowgraph *b) {
  if (!v || !v->vtyp) return false;
  if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return false;
  if (v->flags & (V_ADDRESS_TAKEN | V_REG_PARAMETER)) return false;
  if (v->reg != 0 || v->offset < 0 || (v->vtyp->flags & Q_VOLATILE)) return false;
  if (!is_scalar_code(type_code_of(v->vtyp->flags))) return false;
  int i = variable_index(v);
  if (i < 0 || i >= av_state.var_count - av_state.dref_count) return false;
  return !(b->av_out && bvtest(b->av_out, size_t(i)));
}

// Whether the operand reads or writes the whole variable in a way a
// register can serve (not a part, not its address, not another size).
bool whole_access(const IC *p, int which, const operand &o) {
  if (o.flags & (VARADR | OP_REG)) return false;
  if (p->code == IC_ADDRESS && which == 0) return false;
  if (o.val.vmax != 0) return false;
  const type_desc *t = o.v->vtyp;
  int64_t size = type_size(t);
  if (o.flags & DREFOBJ) return is_pointer_code(type_code_of(t->flags));
  int code = type_code_of(access_type(p, which));
  if (code < 1 || code > MAX_TYPE || sizetab[code] != size) return false;
  if ((p->code == IC_MOVE || p->code == IC_PUSH) && p->q2.val.vmax != size) return false;
  return true;
}

bool reads_var(const IC *p, const var_desc *v) {
  for (const operand *o : {&p->q1, &p->q2})
    if ((o->flags & OP_VAR) && o->v == v) return true;
  return (p->z.flags & DREFOBJ) && p->z.v == v;
}

bool writes_var(const IC *p, const var_desc *v) {
  return (p->z.flags & (OP_VAR | DREFOBJ)) == OP_VAR && p->z.v == v;
}

// The live ranges of the block's temporaries, in one walk over the block.
// A variable with an operand that is not a whole access has none; a read
// before the first definition reads memory and belongs to no range.
struct range_builder {
  const flowgraph *b;
  const std::vector<IC *> &ics;
  std::vector<int> state;      // per variable index: 0 unseen, 1 candidate, -1 not one
  std::vector<int> open;       // per variable index: the open range in `ranges`, or -1
  std::vector<live_range> ranges;

  range_builder(const flowgraph *block, const std::vector<IC *> &list)
      : b(block), ics(list), state(size_t(av_state.var_count), 0), open(size_t(av_state.var_count), -1) {}

  int index_of(const var_desc *v) const {
    int i = variable_index(v);
    return i >= 0 && i < int(state.size()) ? i : -1;
  }

  void reject_partial_accesses() {
    for (IC *p : ics)
      for (int which = 0; which < 3; which++) {
        const operand *o = operand_at(p, which);
        if (!(o->flags & OP_VAR) || !o->v) continue;
        int i = index_of(o->v);
        if (i < 0) continue;
        if (state[size_t(i)] == 0) state[size_t(i)] = temporary_candidate(o->v, b) ? 1 : -1;
        if (state[size_t(i)] == 1 && !whole_access(p, which, *o)) state[size_t(i)] = -1;
      }
  }

  void step(int at, var_desc *v) {
    int i = index_of(v);
    if (i < 0 || state[size_t(i)] != 1) return;
    const IC *p = ics[size_t(at)];
    bool r = reads_var(p, v), w = writes_var(p, v);
    int k = open[size_t(i)];
    if (k >= 0 && r) {
      live_range &g = ranges[size_t(k)];
      g.last = at;
      g.reads++;
      g.readers.push_back(at);
      if (w) g.update = true;
    } else if (w && !r) {
      if (k >= 0 && ranges[size_t(k)].reads == 0) {
        ranges[size_t(k)].start = at;  // a definition nobody read
        return;
      }
      open[size_t(i)] = int(ranges.size());
      live_range g;
      g.v = v;
      g.start = at;
      ranges.push_back(g);
    }
  }

  std::vector<live_range> build() {
    reject_partial_accesses();
    for (int at = 0; at < int(ics.size()); at++) {
      IC *p = ics[size_t(at)];
      var_desc *seen[3] = {};
      int n = 0;
      for (const operand *o : {&p->q1, &p->q2, &p->z}) {
        if (!(o->flags & OP_VAR) || !o->v) continue;
        bool again = false;
        for (int k = 0; k < n; k++) again = again || seen[k] == o->v;
        if (!again) step(at, seen[n++] = o->v);
      }
    }
    std::vector<live_range> out;
    for (live_range &g : ranges)
      if (g.reads > 0) out.push_back(std::move(g));
    return out;
  }
};

// ---- calls and the other ICs that keep values out of scratch registers ------------

// What keeps ranges of the block out of the scratch registers: the number
// of call-like ICs up to each position and the first "set-return".
struct block_calls {
  std::vector<int> calls_before;  // call-like ICs among the first i ICs
  int first_return = -1;
  explicit block_calls(const std::vector<IC *> &ics) : calls_before(ics.size() + 1, 0) {
    for (size_t i = 0; i < ics.size(); i++) {
      calls_before[i + 1] = calls_before[i] + (clobbers_scratch(ics[i]) ? 1 : 0);
      if (first_return < 0 && ics[i]->code == IC_SETRETURN) first_return = int(i);
    }
  }
  // A call-like IC after the definition up to the last read, or a
  // "set-return" (which loads the return register) before the last read.
  bool blocked(const live_range &g) const {
    if (calls_before[size_t(g.last) + 1] - calls_before[size_t(g.start) + 1] > 0) return true;
    return first_return >= 0 && first_return < g.last;
  }
};

// ---- the assignment in one block -----------------------------------------------------

void note_named_register(bool *used, const operand &o) {
  if (o.flags & OP_REG) mark_register(used, o.reg);
  if ((o.flags & OP_VAR) && o.v && o.v->reg != 0) mark_register(used, o.v->reg < 0 ? -o.v->reg : o.v->reg);
}

struct block_state {
  const register_room *room;
  bool named[MAXR + 1] = {};  // registers that ICs of the block name
  int regu[MAXR + 1] = {};    // ranges currently holding each register unit
};

bool register_free(const block_state &s, int r) {
  if (s.named[r]) return false;
  int u[2];
  int n = units_of(r, u);
  for (int k = 0; k < n; k++)
    if (s.named[u[k]] || s.regu[u[k]] > 0) return false;
  return true;
}

int choose_register(const block_state &s, const live_range &g) {
  int typf = type_word(g.v->vtyp);
  int64_t size = type_size(g.v->vtyp);
  for (int r : s.room->order) {
    if (regsize[r] < size || !register_usable(r, typf, 0)) continue;
    if (register_free(s, r)) return r;
  }
  return 0;
}

void count_register(block_state &s, int r, int step) {
  int u[2];
  int n = units_of(r, u);
  for (int k = 0; k < n; k++) {
    s.regu[u[k]] += step;
    if (step < 0 && detail()) std::printf("regu[%s] decremented to %d\n", register_name(u[k]), s.regu[u[k]]);
  }
}

const char *range_kind(const live_range &g) {
  if (g.update) return "(v3)";
  return g.reads == 1 ? "(v1)" : "(v2)";
}

void trace_assignment(const live_range &g) {
  if (!tracing()) return;
  if (g.v->identifier && *g.v->identifier)
    std::printf("temporary <%s> assigned to %s %s\n", name_of(g.v), register_name(g.r), range_kind(g));
  else
    std::printf("temporary <%s>(%p) assigned to %s %s\n", name_of(g.v), static_cast<const void *>(g.v),
                register_name(g.r), range_kind(g));
}

IC *register_ic(int code, int r, const IC *near) {
  IC *p = new_IC();
  p->code = code;
  p->q1 = register_operand(r);
  p->line = near->line;
  p->file = near->file;
  return p;
}

// The operands of the range name the register; the bracket goes around it.
void name_register(operand *o, const live_range &g, int at) {
  if (!(o->flags & OP_VAR) || o->v != g.v) return;
  o->flags |= OP_REG;
  o->reg = g.r;
  if (detail()) std::printf("%d:%s=%s(%p)\n", at, register_name(g.r), name_of(g.v), static_cast<const void *>(g.v));
}

// The operands of the range name the register; the bracket goes around it.
void rewrite_range(flowgraph *b, const std::vector<IC *> &ics, const live_range &g) {
  IC *def = ics[size_t(g.start)], *last = ics[size_t(g.last)];
  name_register(&def->z, g, g.start);
  for (int at : g.readers) {
    IC *p = ics[size_t(at)];
    for (operand *o : {&p->q1, &p->q2, &p->z}) name_register(o, g, at);
  }
  insert_IC_into_block(b, def->prev, register_ic(IC_ALLOCREG, g.r, def));
  if (g.call < 0) {
    insert_IC_into_block(b, last, register_ic(IC_FREEREG, g.r, last));
    return;
  }
  // The argument register stays taken up to the call, and the move of the
  // register to itself need not be kept as a volatile access.
  last->typf &= ~Q_VOLATILE;
  IC *call = ics[size_t(g.call)];
  insert_IC_into_block(b, call, register_ic(IC_FREEREG, g.r, call));
}

int assign_block(flowgraph *b, const register_room &room) {
  if (tracing()) std::printf("block %d\n", b->index);
  std::vector<IC *> ics = block_ics(b);
  if (ics.empty()) return 0;
  block_state s;
  s.room = &room;
  for (IC *p : ics) {
    for (const operand *o : {&p->q1, &p->q2, &p->z}) note_named_register(s.named, *o);
    if (p->code == IC_ALLOCREG || p->code == IC_FREEREG) mark_register(s.named, p->q1.reg);
  }
  std::vector<live_range> ranges = range_builder(b, ics).build();
  block_calls calls(ics);
  std::vector<std::vector<int>> ending(ics.size()), starting(ics.size());
  for (size_t k = 0; k < ranges.size(); k++) {
    ending[size_t(ranges[k].last)].push_back(int(k));
    starting[size_t(ranges[k].start)].push_back(int(k));
  }
  // Backwards: a range takes its register at its last read and gives it
  // back at its definition, so two ranges that meet at one IC never share.
  for (int i = int(ics.size()) - 1; i >= 0; i--) {
    for (int k : ending[size_t(i)]) {
      live_range &g = ranges[size_t(k)];
      // No other range takes a register an IC of the block names.
      if ((g.r = argument_register(ics, g)) != 0) continue;
      if (!calls.blocked(g) && (g.r = choose_register(s, g)) != 0) count_register(s, g.r, 1);
    }
    for (int k : starting[size_t(i)])
      if (ranges[size_t(k)].r && ranges[size_t(k)].call < 0) count_register(s, ranges[size_t(k)].r, -1);
  }
  int assigned = 0;
  for (const live_range &g : ranges) {
    if (!g.r) continue;
    trace_assignment(g);
    rewrite_range(b, ics, g);
    assigned++;
  }
  return assigned;
}

}  // namespace

int temporaries_to_registers() {
  flowgraph *graph = local_analysis();
  late_pass(graph);
  if (tracing()) std::printf("assigning temporary variables to registers\n");
  register_room room = make_room();
  int assigned = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) assigned += assign_block(b, room);
  end_local_analysis();
  return assigned;
}
