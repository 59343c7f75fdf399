// Loop-invariant code motion: ICs of a loop whose operands do not change in
// the loop are moved into the loop header whole, or their computation goes
// there into a new temporary that the loop then copies.
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop_invariant.h"
#include "supp/types.h"

using namespace loop_detail;
using namespace loop_detail::licm;

namespace {

// ---- invariance ------------------------------------------------------------------------

// No definition inside the loop may write bit b, except at most one that
// has been moved out whole.
bool bit_invariant(int b) {
  if (!valid_bit(b)) return false;
  const std::vector<unsigned> &w = loop_writers(b);
  return w.empty() || (w.size() == 1 && bvtest(state.moved_whole, w[0]));
}

bool pointer_target_volatile(const operand &o) {
  if (o.dtyp & (Q_VOLATILE | Q_PVOLATILE)) return true;
  return volatile_entry(o.v, DREFOBJ);
}

bool operand_invariant(const operand &o) {
  if (!o.flags) return true;
  if (o.flags & OP_REG) return false;
  if (o.flags & DREFOBJ) {
    if ((o.flags & (OP_VAR | VARADR)) != OP_VAR || !o.v || pointer_target_volatile(o)) return false;
    return bit_invariant(entry_bit(o.v, 0)) && bit_invariant(entry_bit(o.v, DREFOBJ));
  }
  if (o.flags & VARADR) return true;
  if (o.flags & OP_CONST) return true;
  if (!(o.flags & OP_VAR) || !o.v) return false;
  return bit_invariant(entry_bit(o.v, 0));
}

bool scalar(int typf) { return is_scalar_code(type_code_of(typf)); }

bool candidate_code(int code) {
  switch (code) {
    case IC_MOVE: case IC_OR: case IC_EOR: case IC_AND: case IC_LSL: case IC_LSR: case IC_ADD:
    case IC_SUB: case IC_MUL: case IC_DIV: case IC_MOD: case IC_NEGATE: case IC_NOT: case IC_CONVERT:
    case IC_ADDRESS: case IC_ADDI2P: case IC_SUBIFP: case IC_SUBPFP:
      return true;
    default:
      return false;
  }
}

bool types_allowed(const IC *p) {
  if (!scalar(value_type(p))) return false;
  if ((p->code == IC_CONVERT || p->code == IC_SUBPFP) && !scalar(p->typf2)) return false;
  if (p->code == IC_MOVE) {
    int c = type_code_of(p->typf);
    if (c > MAX_TYPE || p->q2.val.vmax != sizetab[c]) return false;
  }
  return true;
}

bool sources_invariant(const IC *p) {
  if (p->code == IC_ADDRESS) {
    if ((p->q1.flags & DREFOBJ) && !operand_invariant(p->q1)) return false;
    return operand_invariant(p->q2);
  }
  if (!operand_invariant(p->q1)) return false;
  if (p->code != IC_MOVE && !operand_invariant(p->q2)) return false;
  return true;
}

// Everything the IC may read, by its use list, stays unchanged in the loop.
bool reads_invariant(const IC *p) {
  for (const entry &e : read_entries(p)) {
    if (p->z.flags & DREFOBJ) {
      // The target's pointer is read, but the stored-to object is not.
      if (e.v == p->z.v && (e.flags & DREFOBJ) && !((p->q1.flags & DREFOBJ) || (p->q2.flags & DREFOBJ))) continue;
    }
    if (!bit_invariant(entry_bit(e.v, e.flags))) return false;
  }
  return true;
}

bool is_invariant(const IC *p) {
  if (!def_of(p) || !candidate_code(p->code) || ic_is_volatile(p)) return false;
  // The code generator folds an effective IC into the access that follows it.
  if (p->marks & EFF_IC) return false;
  if (!(p->z.flags & OP_VAR) || !p->z.v || (p->z.flags & (OP_REG | VARADR))) return false;
  if (!types_allowed(p)) return false;
  return sources_invariant(p) && reads_invariant(p);
}

// ---- the motion rules --------------------------------------------------------------

bool zero_constant(const operand &o, int typf) {
  int c = type_code_of(typf);
  if (!is_integer_code(c)) return false;
  for (int64_t n = 0; n < sizetab[c]; n++) {
    uint8_t byte = 0;
    if (!constant_byte(typf, &o.val, n, &byte) || byte) return false;
  }
  return true;
}

bool traps(const IC *p) {
  if (may_trap(p)) return true;
  // A constant division by zero is left where it is as well.
  return (p->code == IC_DIV || p->code == IC_MOD) && (p->q2.flags & OP_CONST) && zero_constant(p->q2, p->typf);
}

bool has_call(const flowgraph *b, const IC *until) {
  if (!b->start) return false;
  for (const IC *p = b->start;; p = p->next) {
    if (p == until) return false;
    if (p->code == IC_CALL) return true;
    if (p == b->end || !p->next) return false;
  }
}

int position_in_loop(const flowgraph *b) {
  auto it = state.in_loop.find(b);
  return it == state.in_loop.end() ? -1 : it->second;
}

// The blocks b may continue in; false when b may leave the function's
// known flow (a branch without target, the end of the list).
bool successors(const flowgraph *b, std::vector<flowgraph *> &out) {
  out.clear();
  if (b->end && is_branch_code(b->end->code)) {
    if (!b->branch_target) return false;
    out.push_back(b->branch_target);
  }
  if (!(b->end && b->end->code == IC_BRA)) {
    if (!b->fallthrough) return false;
    out.push_back(b->fallthrough);
  }
  return true;
}

// Whether every entry of the loop runs p before it can leave the loop or
// start the next iteration, with no call (which may not return) and no
// inner loop (which may not end) on the way: the walk from the head that
// avoids p's block must neither leave the loop nor come back to the head.
bool always_executed(flowgraph *block, const IC *p) {
  if (has_call(block, p)) return false;
  if (block == state.loop.head) return true;
  std::unordered_set<const flowgraph *> seen{state.loop.head};
  std::vector<flowgraph *> todo{state.loop.head}, next;
  while (!todo.empty()) {
    flowgraph *b = todo.back();
    todo.pop_back();
    if (has_call(b, nullptr) || !successors(b, next)) return false;
    for (flowgraph *n : next) {
      if (n == block) continue;
      if (!state.in_loop.count(n) || n == state.loop.head) return false;
      if (position_in_loop(n) <= position_in_loop(b)) return false;  // an inner loop
      if (seen.insert(n).second) todo.push_back(n);
    }
  }
  return true;
}

bool local_to_loop(const var_desc *v) {
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->nesting > 0 && v->offset >= 0 &&
         v->reg == 0 && !(v->flags & V_ADDRESS_TAKEN) && !state.used_outside.count(v);
}

bool movable_whole(flowgraph *block, const IC *p) {
  const operand &z = p->z;
  bool ok_a = always_executed(block, p) || (!traps(p) && !(z.flags & DREFOBJ) && local_to_loop(z.v));
  if (!ok_a) return false;
  if ((z.flags & DREFOBJ) && !bit_invariant(entry_bit(z.v, 0))) return false;
  if (bvtest(state.not_movable, def_of(p))) return false;
  if (!valid_bit(entry_bit(z.v, z.flags & DREFOBJ))) return false;
  return !(z.flags & OP_REG) && z.v->reg == 0 && !(p->typf & Q_VOLATILE);
}

bool computes_something(const IC *p) {
  return p->code == IC_ADDRESS || (p->code != IC_MOVE && p->q2.flags) || (p->q1.flags & DREFOBJ);
}

bool computation_movable(const IC *p) {
  if (disable_mask & 256) return false;
  if (traps(p) || !scalar(value_type(p)) || (p->z.flags & DREFOBJ)) return false;
  return computes_something(p) && p->code != IC_MOVE;
}

void decide(flowgraph *block, IC *p) {
  if (movable_whole(block, p)) {
    bvset(state.moved_whole, def_of(p));
    state.moves.push_back(motion{p, block, motion_kind::whole});
  } else if (computation_movable(p)) {
    state.moves.push_back(motion{p, block, motion_kind::computation});
  }
}

// One walk over the loop; true when it found a new invariant IC.
bool invariant_pass() {
  if (tracing()) std::printf("loop-invariant pass\n");
  bool found = false;
  for_each_loop_ic([&](flowgraph *b, IC *p) {
    unsigned i = def_of(p);
    if (!i || bvtest(state.invariant, i) || !is_invariant(p)) return;
    if (tracing()) {
      std::printf("found loop-invariant IC:\n");
      print_IC(stdout, p);
    }
    bvset(state.invariant, i);
    decide(b, p);
    found = true;
  });
  return found;
}

}  // namespace

uint32_t loop_detail::invariant_code_motion(flowgraph *, const loop_range &loop) {
  if (!flow_state.alias_info || !rd_state.dlist || !loop.header) return 0;
  if (tracing())
    std::printf("searching for loop-invariant code in loop from block %d to %d\n", loop.head->index,
                loop.last->index);
  collect_loop(loop);
  calculate_not_movable();
  state.invariant = new_dset();
  state.moved_whole = new_dset();
  while (invariant_pass()) {
  }
  uint32_t changes = carry_out_moves();
  release_state();
  return changes;
}
