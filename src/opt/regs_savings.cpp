// The savings estimate of one region: for every candidate and register the
// cycles that keeping the candidate in the register would save, weighted
// by the loop depth of each use, less the penalties of the registers a
// block uses otherwise and of the saves around calls that would clobber
// the register while the candidate is live across them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ic/calls.h"
#include "machines/target.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/regs_alloc.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace regs_detail {

namespace {

void note_register_operand(bool *used, const operand &o) {
  if (o.flags & OP_REG) mark_register(used, o.reg);
  if ((o.flags & OP_VAR) && o.v && o.v->reg != 0) mark_register(used, o.v->reg < 0 ? -o.v->reg : o.v->reg);
}

void note_block_operands(bool *used, const flowgraph *b) {
  for (IC *p = b->start;; p = p->next) {
    note_register_operand(used, p->q1);
    note_register_operand(used, p->q2);
    note_register_operand(used, p->z);
    uint64_t hidden = ic_hidden_clobbers(p);
    for (int r = 1; r <= MAXR; r++)
      if (hidden & (uint64_t{1} << r)) mark_register(used, r);
    if (p == b->end) break;
  }
}

// Whether a register can serve the access: not a part of the variable, not
// another size than the variable's, not its address.
bool whole_access(const IC *p, int which, const operand &o) {
  if (o.flags & VARADR) return false;
  if (p->code == IC_ADDRESS && which == 0) return false;
  if (o.val.vmax != 0) return false;
  const type_desc *t = o.v->vtyp;
  if (o.flags & DREFOBJ) return is_pointer_code(type_code_of(t->flags));  // the pointer is read
  int access = access_type(p, which);
  int code = type_code_of(access);
  if (code < 1 || code > MAX_TYPE || sizetab[code] != type_size(t)) return false;
  if ((p->code == IC_MOVE || p->code == IC_PUSH) && p->q2.val.vmax != type_size(t)) return false;
  return true;
}

void make_impossible(alloc_state &s, int row) {
  for (int r = 1; r <= MAXR; r++) savings_entry(s, row, r) = IMPOSSIBLE;
}

void add_saving(int32_t &e, int64_t amount) {
  if (e == IMPOSSIBLE) return;
  int64_t sum = int64_t(e) + amount;
  e = int32_t(std::clamp<int64_t>(sum, INT32_MIN + 1, INT32_MAX));
}

// Registers otherwise used in the block cost the variables that are live
// across it or used in it.
void block_penalties(alloc_state &s, const flowgraph *b, int weight) {
  if (!b->av_out || !b->av_gen) return;
  for (int r = 1; r <= MAXR; r++) {
    if (!used_in_block(b, r)) continue;
    for (int j = 0; j < s.rows; j++) {
      if (!bvtest(b->av_out, size_t(j)) && !bvtest(b->av_gen, size_t(j))) continue;
      if (b->regv[r] == av_state.vilist[j]) continue;
      add_saving(savings_entry(s, j, r), -int64_t(PENALTY_UNIT) * weight);
    }
  }
}

void operand_savings(alloc_state &s, const flowgraph *b, const IC *p, int which, int weight) {
  const operand *o = which == 0 ? &p->q1 : which == 1 ? &p->q2 : &p->z;
  if ((o->flags & OP_REG) || !(o->flags & OP_VAR)) return;
  int row = candidate_of_operand(*o, s.rows);
  if (row < 0) return;
  if (!whole_access(p, which, *o)) {
    make_impossible(s, row);
    return;
  }
  if (weight > 1) s.in_loop[size_t(row)] = true;
  for (int r = 1; r <= MAXR; r++) {
    int32_t &e = savings_entry(s, row, r);
    if (e == IMPOSSIBLE || used_in_block(b, r)) continue;
    int32_t cost = register_savings(p, r, o);
    if (cost == IMPOSSIBLE) e = IMPOSSIBLE;
    else add_saving(e, int64_t(cost) * weight);
  }
}

// A candidate live across a call in a register the callee may change is
// stored before the call and reloaded after it (insert_saves): that costs
// about a penalty unit per crossing.
void call_penalties(alloc_state &s, const flowgraph *b, int weight) {
  if (!b->start || !b->av_out) return;
  size_t bytes = bvsize(size_t(s.rows > 0 ? s.rows : 1));
  std::vector<bvtype> live(bytes / sizeof(bvtype));
  std::memcpy(live.data(), b->av_out, bytes);
  for (IC *p = b->end;; p = p->prev) {
    if (p->code == IC_CALL) {
      bool clobbered[COLUMNS] = {};
      for (int r = 1; r <= MAXR; r++) clobbered[r] = !used_in_block(b, r) && call_clobbers(p, r, s.disable);
      for (int j = 0; j < s.rows; j++) {
        if (!bvtest(live.data(), size_t(j))) continue;
        for (int r = 1; r <= MAXR; r++)
          if (clobbered[r]) add_saving(savings_entry(s, j, r), -int64_t(PENALTY_UNIT) * weight);
      }
    }
    live_step_back(p, live.data(), s.rows);
    if (p == b->start) break;
  }
}

void reset_rows(alloc_state &s) {
  s.savings.assign(size_t(s.rows) * COLUMNS, 0);
  s.in_loop.assign(size_t(s.rows), false);
  for (int i = 0; i < s.rows; i++) {
    var_desc *v = av_state.vilist[i];
    int typf = v && v->vtyp ? type_word(v->vtyp) : 0;
    for (int r = 0; r <= MAXR; r++) {
      bool usable = r > 0 && s.eligible[size_t(i)] && !s.reserved[r] && register_usable(r, typf, 0);
      if (!usable) savings_entry(s, i, r) = IMPOSSIBLE;
    }
  }
}

}  // namespace

bool call_clobbers(const IC *p, int r, int64_t disable) {
  if (!regscratch[r]) {
    int h[2];
    if (!register_pair_halves(r, h) || (!regscratch[h[0]] && !regscratch[h[1]])) return false;
  }
  const var_desc *callee = (p->q1.flags & (OP_VAR | DREFOBJ)) == OP_VAR ? p->q1.v : nullptr;
  if (disable & 2048) callee = nullptr;
  uint64_t changed = call_changed_registers(callee);
  if (changed & (uint64_t{1} << r)) return true;
  int h[2];
  if (register_pair_halves(r, h)) return (changed & ((uint64_t{1} << h[0]) | (uint64_t{1} << h[1]))) != 0;
  return false;
}

bool used_in_block(const flowgraph *b, int r) {
  if (b->regused[r]) return true;
  int h[2];
  return register_pair_halves(r, h) && (b->regused[h[0]] || b->regused[h[1]]);
}

void mark_block_registers(alloc_state &s) {
  for (flowgraph *b : s.blocks) {
    for (int r = 0; r <= MAXR; r++) {
      b->regv[r] = nullptr;
      b->regused[r] = s.reserved[r];
    }
    if (!b->start) {
      for (int r = 1; r <= MAXR; r++) b->regused[r] = true;
      continue;
    }
    note_block_operands(b->regused, b);
    note_block_operands(s.paid, b);
  }
  // The registers the code generator also uses without naming them stay
  // out of every block once the function names them anywhere (the
  // parameters' arrival registers included: their moves come later).
  register_parameter params[MAXR + 1];
  int count = begin_parameter_registers(params, MAXR + 1);
  for (int k = 0; k < count; k++) mark_register(s.paid, params[k].arrival);
  for (int r = 1; r <= MAXR; r++) {
    if (!register_used_implicitly(r) || !s.paid[r]) continue;
    for (flowgraph *b : s.blocks) mark_register(b->regused, r);
  }
}

void calculate_savings(alloc_state &s, const region &g) {
  if (alloc_trace()) std::printf("calculating approximate savings\n");
  reset_rows(s);
  for (int i = g.first; i <= g.last; i++) {
    flowgraph *b = s.blocks[size_t(i)];
    int weight = s.weight[size_t(i)];
    block_penalties(s, b, weight);
    call_penalties(s, b, weight);
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      for (int which = 0; which < 3; which++) operand_savings(s, b, p, which, weight);
      if (p == b->end) break;
    }
  }
}

}  // namespace regs_detail
