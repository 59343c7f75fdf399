// Loop-invariant code motion: ICs of a loop whose operands do not change in
// the loop are moved into the loop header whole, or their computation goes
// there into a new temporary that the loop then copies.
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop.h"
#include "opt/rd.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace loop_detail;

namespace {

enum class motion_kind { whole, computation };

struct motion {
  IC *p;
  flowgraph *block;
  motion_kind kind;
};

// The state of the loop being searched.
struct licm_state {
  loop_range loop{};
  std::vector<flowgraph *> blocks;             // head .. last
  std::unordered_set<const flowgraph *> in_loop;
  std::unordered_set<const var_desc *> used_outside;  // named by an IC outside the loop
  bvtype *loop_defs = nullptr;                 // definitions inside the loop
  bvtype *not_movable = nullptr;
  bvtype *invariant = nullptr;                 // found invariant
  bvtype *moved_whole = nullptr;
  std::vector<motion> moves;
};
licm_state licm;

// ---- sets --------------------------------------------------------------------------

bvtype *new_dset() {
  auto *s = static_cast<bvtype *>(mymalloc(rd_state.dsize));
  std::memset(s, 0, rd_state.dsize);
  return s;
}

void release_state() {
  for (bvtype **s : {&licm.loop_defs, &licm.not_movable, &licm.invariant, &licm.moved_whole}) {
    myfree(*s);
    *s = nullptr;
  }
  licm.blocks.clear();
  licm.in_loop.clear();
  licm.used_outside.clear();
  licm.moves.clear();
}

unsigned def_of(const IC *p) {
  return p->defindex > 0 && unsigned(p->defindex) <= rd_state.dcount ? unsigned(p->defindex) : 0;
}

template <class F>
void for_each_loop_ic(F f) {
  for (flowgraph *b : licm.blocks) {
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      IC *next = p->next;
      f(b, p);
      if (p == b->end || !next) break;
    }
  }
}

// The definitions that reach p change by p's own definition.
void step_reaching(bvtype *cur, const IC *p) {
  if (unsigned i = def_of(p)) {
    bvdiff(cur, rd_state.kill[i], rd_state.dsize);
    bvunite(cur, rd_state.gen[i], rd_state.dsize);
  }
}

bool valid_bit(int b) { return b >= 0 && b < rd_state.var_count; }

// ---- the loop's blocks and the variables named outside it ---------------------------

void collect_blocks() {
  for (flowgraph *b = licm.loop.head; b; b = b->fallthrough) {
    licm.blocks.push_back(b);
    licm.in_loop.insert(b);
    if (b == licm.loop.last) break;
  }
}

void collect_outside_uses() {
  std::unordered_set<const IC *> inside;
  for_each_loop_ic([&](flowgraph *, IC *p) { inside.insert(p); });
  for (IC *p = first_ic; p; p = p->next) {
    if (inside.count(p)) continue;
    for (const operand *o : {&p->q1, &p->q2, &p->z})
      if ((o->flags & OP_VAR) && o->v) licm.used_outside.insert(o->v);
  }
}

void collect_loop_defs() {
  licm.loop_defs = new_dset();
  for_each_loop_ic([](flowgraph *, IC *p) {
    if (unsigned i = def_of(p)) bvset(licm.loop_defs, i);
  });
}

// ---- not_movable ---------------------------------------------------------------------

void forbid_variable(int b) {
  if (valid_bit(b)) bvunite(licm.not_movable, rd_state.var_defs[b], rd_state.dsize);
}

// A write of this entry may not be moved: its object may be volatile.
bool volatile_entry(const var_desc *v, int flags) {
  if (!v || !v->vtyp) return true;
  if (!(flags & DREFOBJ)) return (v->vtyp->flags & Q_VOLATILE) != 0;
  const type_desc *to = v->vtyp->next;
  return !to || (to->flags & Q_VOLATILE);
}

// The definitions of bit b that reach with `cur`; more than one, or one
// that may have been overwritten in part, make the value at this point
// depend on which one ran last.
bool ambiguous_value(const bvtype *cur, int b) {
  if (!valid_bit(b)) return false;
  int count = 0;
  for (unsigned i = 1; i <= rd_state.dcount; i++) {
    if (!bvtest(rd_state.var_defs[b], i)) continue;
    bool plain = bvtest(cur, i), unsure = bvtest(cur, rd_state.dcount + i);
    if (unsure) return true;
    if (plain && ++count > 1) return true;
  }
  return false;
}

struct entry {
  const var_desc *v;
  int flags;
};

// The variables and objects an IC writes: its change list and its target.
std::vector<entry> written_entries(const IC *p) {
  std::vector<entry> out;
  for (int k = 0; k < p->change_cnt; k++) out.push_back(entry{p->change_list[k].v, p->change_list[k].flags & DREFOBJ});
  if ((p->z.flags & OP_VAR) && p->z.v && !(p->z.flags & VARADR)) {
    entry t{p->z.v, p->z.flags & DREFOBJ};
    bool listed = false;
    for (const entry &e : out) listed = listed || (e.v == t.v && e.flags == t.flags);
    if (!listed) out.push_back(t);
  }
  return out;
}

// The variables and objects an IC reads: its use list and its operands.
std::vector<entry> read_entries(const IC *p) {
  std::vector<entry> out;
  for (int k = 0; k < p->use_cnt; k++) out.push_back(entry{p->use_list[k].v, p->use_list[k].flags & DREFOBJ});
  for (const operand *o : {&p->q1, &p->q2, &p->z}) {
    if (!(o->flags & OP_VAR) || !o->v || (o->flags & VARADR)) continue;
    if (o->flags & DREFOBJ) {
      out.push_back(entry{o->v, 0});
      out.push_back(entry{o->v, DREFOBJ});
    } else if (o != &p->z && !(o == &p->q1 && p->code == IC_ADDRESS)) {
      out.push_back(entry{o->v, 0});
    }
  }
  return out;
}

void calculate_not_movable() {
  if (tracing())
    std::printf("calculating not_movable for blocks %d to %d\n", licm.loop.head->index, licm.loop.last->index);
  licm.not_movable = new_dset();
  std::vector<int> writes(size_t(rd_state.var_count > 0 ? rd_state.var_count : 1), 0);
  bvtype *cur = new_dset();
  for (flowgraph *b : licm.blocks) {
    if (!b->start) continue;
    if (b->rd_in) std::memcpy(cur, b->rd_in, rd_state.dsize);
    else std::memset(cur, 0, rd_state.dsize);
    for (IC *p = b->start;; p = p->next) {
      for (const entry &e : read_entries(p))
        if (ambiguous_value(cur, entry_bit(e.v, e.flags))) forbid_variable(entry_bit(e.v, e.flags));
      bool vol = ic_is_volatile(p);
      for (const entry &e : written_entries(p)) {
        int bit = entry_bit(e.v, e.flags);
        if (!valid_bit(bit)) continue;
        if (vol || volatile_entry(e.v, e.flags) || ++writes[size_t(bit)] > 1) forbid_variable(bit);
      }
      step_reaching(cur, p);
      if (p == b->end || !p->next) break;
    }
  }
  myfree(cur);
}

// ---- invariance ------------------------------------------------------------------------

// No definition inside the loop may write bit b, except at most one that
// has been moved out whole.
bool bit_invariant(int b) {
  if (!valid_bit(b)) return false;
  int moved = 0;
  for (unsigned i = 1; i <= rd_state.dcount; i++) {
    if (!bvtest(rd_state.var_defs[b], i) || !bvtest(licm.loop_defs, i)) continue;
    if (!bvtest(licm.moved_whole, i) || ++moved > 1) return false;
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

// The type of the value the IC computes.
int value_type(const IC *p) {
  return (p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_ADDRESS) ? p->typf2 : p->typf;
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
  for (size_t i = 0; i < licm.blocks.size(); i++)
    if (licm.blocks[i] == b) return int(i);
  return -1;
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
  if (block == licm.loop.head) return true;
  std::unordered_set<const flowgraph *> seen{licm.loop.head};
  std::vector<flowgraph *> todo{licm.loop.head}, next;
  while (!todo.empty()) {
    flowgraph *b = todo.back();
    todo.pop_back();
    if (has_call(b, nullptr) || !successors(b, next)) return false;
    for (flowgraph *n : next) {
      if (n == block) continue;
      if (!licm.in_loop.count(n) || n == licm.loop.head) return false;
      if (position_in_loop(n) <= position_in_loop(b)) return false;  // an inner loop
      if (seen.insert(n).second) todo.push_back(n);
    }
  }
  return true;
}

bool local_to_loop(const var_desc *v) {
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->nesting > 0 && v->offset >= 0 &&
         v->reg == 0 && !(v->flags & V_ADDRESS_TAKEN) && !licm.used_outside.count(v);
}

bool movable_whole(flowgraph *block, const IC *p) {
  const operand &z = p->z;
  bool ok_a = always_executed(block, p) || (!traps(p) && !(z.flags & DREFOBJ) && local_to_loop(z.v));
  if (!ok_a) return false;
  if ((z.flags & DREFOBJ) && !bit_invariant(entry_bit(z.v, 0))) return false;
  if (bvtest(licm.not_movable, def_of(p))) return false;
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
    bvset(licm.moved_whole, def_of(p));
    licm.moves.push_back(motion{p, block, motion_kind::whole});
  } else if (computation_movable(p)) {
    licm.moves.push_back(motion{p, block, motion_kind::computation});
  }
}

// One walk over the loop; true when it found a new invariant IC.
bool invariant_pass() {
  if (tracing()) std::printf("loop-invariant pass\n");
  bool found = false;
  for_each_loop_ic([&](flowgraph *b, IC *p) {
    unsigned i = def_of(p);
    if (!i || bvtest(licm.invariant, i) || !is_invariant(p)) return;
    if (tracing()) {
      std::printf("found loop-invariant IC:\n");
      print_IC(stdout, p);
    }
    bvset(licm.invariant, i);
    decide(b, p);
    found = true;
  });
  return found;
}

// ---- carrying the moves out --------------------------------------------------------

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
  flowgraph *h = licm.loop.header;
  insert_IC_into_block(h, h->end, p);
}

varlist *single_entry(var_desc *v) {
  auto *l = static_cast<varlist *>(mymalloc(sizeof(varlist)));
  l[0] = varlist{v, 0};
  return l;
}

operand variable_operand(var_desc *v) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  return o;
}

// z = a op b  becomes  tmp = a op b in the header and z = tmp in the loop.
void move_computation(flowgraph *block, IC *p) {
  int t = value_type(p) & (TYPE_MASK | Q_UNSIGNED | Q_BOOL | Q_SIGNED);
  var_desc *tmp = new_temporary(t, nullptr);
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

uint32_t carry_out_moves() {
  uint32_t changes = 0;
  for (const motion &m : licm.moves) {
    if (tracing()) {
      std::printf(m.kind == motion_kind::whole ? "moving IC out of loop:\n" : "moving computation out of loop:\n");
      print_IC(stdout, m.p);
    }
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

}  // namespace

uint32_t loop_detail::invariant_code_motion(flowgraph *, const loop_range &loop) {
  if (!flow_state.alias_info || !rd_state.dlist || !loop.header) return 0;
  if (tracing())
    std::printf("searching for loop-invariant code in loop from block %d to %d\n", loop.head->index,
                loop.last->index);
  licm.loop = loop;
  collect_blocks();
  collect_outside_uses();
  collect_loop_defs();
  calculate_not_movable();
  licm.invariant = new_dset();
  licm.moved_whole = new_dset();
  while (invariant_pass()) {
  }
  uint32_t changes = carry_out_moves();
  release_state();
  return changes;
}
