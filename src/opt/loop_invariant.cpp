// Loop-invariant code motion: ICs of a loop whose operands do not change in
// the loop are moved into the loop header whole, or their computation goes
// there into a new temporary that the loop then copies.
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop_invariant.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace loop_detail;
using namespace loop_detail::licm;

namespace {

// ---- invariance ------------------------------------------------------------------------

// Whether exactly definition d of bit b reaches the IC being examined.
bool only_reaching(int b, unsigned d) {
  const bvtype *cur = state.reaching_now;
  if (!cur || !bvtest(cur, d)) return false;
  const bvtype *defs = rd_state.var_defs[b];
  for (size_t w = 0; w < rd_state.dsize / sizeof(bvtype); w++) {
    for (bvtype m = cur[w] & defs[w]; m; m &= m - 1) {
      size_t bit = w * BVBITS + size_t(__builtin_ctz(m));
      if (bit != d) return false;
    }
  }
  return true;
}

// A definition inside the loop whose computation has been moved out and
// which alone reaches here: the value of bit b is that of its temporary.
unsigned forwarded_def(int b) {
  for (unsigned d : loop_writers(b)) {
    auto it = state.forwarded.find(d);
    if (it != state.forwarded.end() && entry_bit(it->second.z.v, 0) == b && only_reaching(b, d)) return d;
  }
  return 0;
}

// No definition inside the loop may write bit b, except at most one that
// has been moved out whole; or the one definition that reaches this point
// has had its computation moved out.
bool bit_invariant(int b) {
  if (!valid_bit(b)) return false;
  const std::vector<unsigned> &w = loop_writers(b);
  if (w.empty()) return true;
  if (w.size() == 1 && bvtest(state.moved_whole, w[0])) return true;
  return forwarded_def(b) != 0;
}

const forwarded_target *forwarded_variable(const var_desc *v) {
  if (!v) return nullptr;
  int b = entry_bit(v, 0);
  if (!valid_bit(b)) return nullptr;
  unsigned d = forwarded_def(b);
  return d ? &state.forwarded[d] : nullptr;
}

// The type word an operand of p is read with.
int read_type(const IC *p, const operand *o) {
  switch (p->code) {
    case IC_ADDI2P: case IC_SUBIFP: return o == &p->q1 ? p->typf2 : p->typf;
    case IC_CONVERT: case IC_SUBPFP: return p->typf2;
    default: return p->typf;
  }
}

// A plain read of a forwarded variable must be the whole variable as it was
// written, so that the temporary can stand in for it; a dereference through
// it reads the whole pointer.
bool forward_reads_fit(const IC *p) {
  for (const operand *o : {&p->q1, &p->q2}) {
    if (!(o->flags & OP_VAR) || (o->flags & VARADR)) continue;
    const forwarded_target *f = forwarded_variable(o->v);
    if (!f) continue;
    if (o->flags & DREFOBJ) continue;
    if (o == &p->q1 && p->code == IC_ADDRESS) return false;
    if (!same_operand(o, &f->z) || type_code_of(read_type(p, o)) != f->type_code) return false;
  }
  return true;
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
  return sources_invariant(p) && reads_invariant(p) && forward_reads_fit(p);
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

// The target of a computation moved out may be forwarded to its readers
// when it is a whole automatic variable that nothing else can reach.
// (A parameter is excluded: its arrival value has no definition that the
// reaching definitions could show.)
void note_forwarding(const IC *p) {
  const operand &z = p->z;
  const var_desc *v = z.v;
  if ((z.flags & (OP_VAR | DREFOBJ | OP_REG | VARADR)) != OP_VAR || !v || !v->vtyp || z.val.vmax != 0) return;
  if ((v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) || (v->flags & V_ADDRESS_TAKEN)) return;
  if (v->offset < 0 || v->nesting <= 0) return;
  if (v->reg != 0 || (v->vtyp->flags & Q_VOLATILE) || !valid_bit(entry_bit(v, 0))) return;
  int code = type_code_of(value_type(p));
  if (type_code_of(v->vtyp->flags) != code) return;
  state.forwarded[def_of(p)] = forwarded_target{z, code};
}

void decide(flowgraph *block, IC *p) {
  if (movable_whole(block, p)) {
    bvset(state.moved_whole, def_of(p));
    state.moves.push_back(motion{p, block, motion_kind::whole});
  } else if (computation_movable(p)) {
    state.moves.push_back(motion{p, block, motion_kind::computation});
    if (!(disable_mask & 256)) note_forwarding(p);
  }
}

// Which forwarded definitions the invariant IC p reads through.
void note_forwarded_reads(const IC *p) {
  for (const operand *o : {&p->q1, &p->q2, &p->z}) {
    if (!(o->flags & OP_VAR) || (o->flags & VARADR) || !o->v) continue;
    if (o == &p->z && !(o->flags & DREFOBJ)) continue;
    if (o == &p->q1 && p->code == IC_ADDRESS && !(o->flags & DREFOBJ)) continue;
    int b = entry_bit(o->v, 0);
    if (!valid_bit(b)) continue;
    if (unsigned d = forwarded_def(b)) state.forwarded_reads[p].push_back(forwarded_read{o->v, d});
  }
}

void examine(flowgraph *b, IC *p, bool &found) {
  unsigned i = def_of(p);
  if (!i || bvtest(state.invariant, i) || !is_invariant(p)) return;
  if (tracing()) {
    std::printf("found loop-invariant IC:\n");
    print_IC(stdout, p);
  }
  bvset(state.invariant, i);
  note_forwarded_reads(p);
  decide(b, p);
  found = true;
}

// One walk over the loop, with the definitions that reach each IC; true
// when it found a new invariant IC.
bool invariant_pass() {
  if (tracing()) std::printf("loop-invariant pass\n");
  bool found = false;
  bvtype *cur = new_dset();
  state.reaching_now = cur;
  for (flowgraph *b : state.blocks) {
    if (!b->start) continue;
    if (b->rd_in) std::memcpy(cur, b->rd_in, rd_state.dsize);
    else std::memset(cur, 0, rd_state.dsize);
    for (IC *p = b->start;; p = p->next) {
      IC *next = p->next;
      examine(b, p, found);
      step_reaching(cur, p);
      if (p == b->end || !next) break;
    }
  }
  state.reaching_now = nullptr;
  myfree(cur);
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
