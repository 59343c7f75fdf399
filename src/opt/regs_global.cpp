// Global register allocation for the whole function: the savings estimate
// per candidate and register, the assignment in the order of the best
// savings and the propagation into the per-block register tables.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/declaration_function.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace regs_detail;

namespace {

constexpr int32_t IMPOSSIBLE = INT32_MIN;
constexpr int32_t PENALTY_UNIT = 20;
constexpr int COLUMNS = MAXR + 1;

bool trace() { return debug_mask & (DEBUG_REGS_TRACE | DEBUG_REGS_DETAIL); }
bool detail() { return debug_mask & DEBUG_REGS_DETAIL; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

struct global_state {
  flowgraph *graph = nullptr;
  int rows = 0;                       // candidates: the variables 0 .. rows-1
  std::vector<int32_t> savings;       // rows x COLUMNS; column 0: the row's best
  std::vector<bool> eligible;
  bool function_used[COLUMNS] = {};   // named by some IC, or reserved
  bool unique_best[COLUMNS] = {};
  std::vector<assignment> result;
};

int32_t &entry(global_state &s, int row, int r) { return s.savings[size_t(row) * COLUMNS + size_t(r)]; }

// ---- eligibility -------------------------------------------------------------------

bool eligible_variable(const var_desc *v) {
  if (!v || !v->vtyp) return false;
  if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return false;
  if (v->flags & V_ADDRESS_TAKEN) return false;
  if (v->reg != 0 && !(v->flags & V_REG_PARAMETER)) return false;
  if (v->vtyp->flags & Q_VOLATILE) return false;
  return true;
}

int operand_index(const operand &o) {
  if (!(o.flags & OP_VAR) || !o.v) return -1;
  int i = variable_index(o.v);
  return i >= 0 ? i : -1;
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

// ---- per-block register use ----------------------------------------------------------

bool is_call_block(const flowgraph *b) {
  if (!b->start) return false;
  for (IC *p = b->start;; p = p->next) {
    if (p->code == IC_CALL) return true;
    if (p == b->end) return false;
  }
}

void note_register_operand(bool *used, const operand &o) {
  if (o.flags & OP_REG) mark_register(used, o.reg);
  if ((o.flags & OP_VAR) && o.v && o.v->reg != 0) mark_register(used, o.v->reg < 0 ? -o.v->reg : o.v->reg);
}

// The code generator takes its temporaries from the highest free scratch
// register of the size it needs (beyond its private ones); two registers of
// every size stay out of the allocation for it, so that it never has to
// push an allocated register to get one.
void leave_temporaries(bool *used) {
  // One IC may need a temporary for each of its operands (locals beyond the
  // reach of stack-relative addressing), so two of each size stay free.
  for (int bytes = 1; bytes <= 8; bytes++) {
    int left = 0;
    for (int r = MAXR; r >= 1 && left < 2; r--) {
      if (regsize[r] != bytes || !regscratch[r] || regsa[r] || used[r]) continue;
      mark_register(used, r);
      ++left;
    }
  }
}

void scan_function_registers(global_state &s) {
  for (int r = 1; r <= MAXR; r++)
    if (regsa[r]) mark_register(s.function_used, r);
  leave_temporaries(s.function_used);
  for (IC *p = first_ic; p; p = p->next) {
    note_register_operand(s.function_used, p->q1);
    note_register_operand(s.function_used, p->q2);
    note_register_operand(s.function_used, p->z);
  }
}

// A block uses a register when the function names it anywhere, and, in a
// block with a call, every scratch register.
void mark_block_registers(global_state &s) {
  for (flowgraph *b = s.graph; b; b = b->fallthrough) {
    for (int r = 0; r <= MAXR; r++) {
      b->regv[r] = nullptr;
      b->regused[r] = s.function_used[r];
    }
    if (!b->start) {
      for (int r = 1; r <= MAXR; r++) b->regused[r] = true;
      continue;
    }
    if (is_call_block(b))
      for (int r = 1; r <= MAXR; r++)
        if (regscratch[r]) mark_register(b->regused, r);
  }
}

bool used_in_block(const flowgraph *b, int r) {
  if (b->regused[r]) return true;
  int h[2];
  return register_pair_halves(r, h) && (b->regused[h[0]] || b->regused[h[1]]);
}

// ---- the savings table ---------------------------------------------------------------

void start_table(global_state &s) {
  s.rows = av_state.var_count - av_state.dref_count;
  if (s.rows < 0) s.rows = 0;
  s.savings.assign(size_t(s.rows) * COLUMNS, 0);
  s.eligible.assign(size_t(s.rows), false);
  for (int i = 0; i < s.rows; i++) {
    var_desc *v = av_state.vilist[i];
    s.eligible[size_t(i)] = eligible_variable(v);
    int typf = v && v->vtyp ? type_word(v->vtyp) : 0;
    for (int r = 1; r <= MAXR; r++) {
      bool usable = s.eligible[size_t(i)] && !regsa[r] && register_usable(r, typf, 0);
      if (!usable) entry(s, i, r) = IMPOSSIBLE;
    }
  }
}

void make_impossible(global_state &s, int row) {
  for (int r = 1; r <= MAXR; r++) entry(s, row, r) = IMPOSSIBLE;
}

void add_saving(int32_t &e, int64_t amount) {
  if (e == IMPOSSIBLE) return;
  int64_t sum = int64_t(e) + amount;
  e = int32_t(std::clamp<int64_t>(sum, INT32_MIN + 1, INT32_MAX));
}

// Registers otherwise used in the block cost the variables that are live
// across it or used in it.
void block_penalties(global_state &s, const flowgraph *b, int weight) {
  for (int r = 1; r <= MAXR; r++) {
    if (!used_in_block(b, r)) continue;
    for (int j = 0; j < s.rows; j++) {
      if (!b->av_out || !b->av_gen) continue;
      if (!bvtest(b->av_out, size_t(j)) && !bvtest(b->av_gen, size_t(j))) continue;
      if (b->regv[r] == av_state.vilist[j]) continue;
      add_saving(entry(s, j, r), -int64_t(PENALTY_UNIT) * weight);
    }
  }
}

void operand_savings(global_state &s, const flowgraph *b, const IC *p, int which, int weight) {
  const operand *o = which == 0 ? &p->q1 : which == 1 ? &p->q2 : &p->z;
  if ((o->flags & OP_REG) || !(o->flags & OP_VAR)) return;
  int row = operand_index(*o);
  if (row < 0 || row >= s.rows) return;
  if (!whole_access(p, which, *o)) {
    make_impossible(s, row);
    return;
  }
  for (int r = 1; r <= MAXR; r++) {
    int32_t &e = entry(s, row, r);
    if (e == IMPOSSIBLE || used_in_block(b, r)) continue;
    int32_t cost = register_savings(p, r, o);
    if (cost == IMPOSSIBLE) e = IMPOSSIBLE;
    else add_saving(e, int64_t(cost) * weight);
  }
}

void calculate_savings(global_state &s) {
  if (trace()) std::printf("calculating approximate savings\n");
  const int weight = 1;  // no loop structure: every block weighs alike
  for (flowgraph *b = s.graph; b; b = b->fallthrough) {
    block_penalties(s, b, weight);
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      for (int which = 0; which < 3; which++) operand_savings(s, b, p, which, weight);
      if (p == b->end) break;
    }
  }
}

// ---- best values and the assignment --------------------------------------------------

void find_best(global_state &s) {
  for (int i = 0; i < s.rows; i++) {
    int32_t best = IMPOSSIBLE;
    int count = 0, best_r = 0;
    for (int r = 1; r <= MAXR; r++) {
      int32_t e = entry(s, i, r);
      if (e == IMPOSSIBLE) continue;
      if (e > best) {
        best = e;
        best_r = r;
        count = 1;
      } else if (e == best) {
        count++;
      }
    }
    entry(s, i, 0) = best;
    if (count == 1) s.unique_best[best_r] = true;
    if (detail() && s.eligible[size_t(i)]) {
      const var_desc *v = av_state.vilist[i];
      std::printf("(%s),%ld(best=%d):\n", name_of(v), long(v->offset), int(best));
      for (int r = 1; r <= MAXR; r++) std::printf("%s=%d ", register_name(r), int(entry(s, i, r)));
      std::printf("\n");
    }
  }
  if (detail())
    for (int r = 1; r <= MAXR; r++)
      if (s.unique_best[r]) std::printf("reg %s unique\n", register_name(r));
}

std::vector<int> candidates_by_best(global_state &s) {
  std::vector<int> order;
  for (int i = 0; i < s.rows; i++)
    if (s.eligible[size_t(i)] && entry(s, i, 0) != IMPOSSIBLE) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&s](int a, int b) { return entry(s, a, 0) > entry(s, b, 0); });
  if (detail())
    for (size_t k = 0; k < order.size(); k++) {
      const var_desc *v = av_state.vilist[order[k]];
      std::printf("%d: (%s),%ld(best=%d)\n", int(k), name_of(v), long(v->offset), int(entry(s, order[k], 0)));
    }
  return order;
}

bool register_free(const bool *taken, int r) {
  if (taken[r]) return false;
  int h[2];
  return !(register_pair_halves(r, h) && (taken[h[0]] || taken[h[1]]));
}

// The free register with the highest saving; on a tie one that is nobody's
// single best register, then the lower number (the target gives no
// priorities of its own).
int choose_register(global_state &s, int row, const bool *taken) {
  int chosen = 0;
  for (int r = 1; r <= MAXR; r++) {
    int32_t e = entry(s, row, r);
    if (e == IMPOSSIBLE || !register_free(taken, r)) continue;
    if (!chosen || e > entry(s, row, chosen) ||
        (e == entry(s, row, chosen) && s.unique_best[chosen] && !s.unique_best[r]))
      chosen = r;
  }
  return chosen;
}

void propagate(global_state &s, const assignment &a) {
  for (flowgraph *b = s.graph; b; b = b->fallthrough) {
    if (used_in_block(b, a.r)) continue;
    for (int r = 1; r <= MAXR; r++)
      if (b->regv[r] == a.v || (b->regv[r] && regs_overlap(r, a.r))) b->regv[r] = nullptr;
    b->regv[a.r] = a.v;
  }
}

void assign_registers(global_state &s) {
  std::vector<int> order = candidates_by_best(s);
  bool taken[COLUMNS] = {};
  for (int row : order) {
    int r = choose_register(s, row, taken);
    if (!r || entry(s, row, r) <= 0) continue;
    var_desc *v = av_state.vilist[row];
    if (trace())
      std::printf("assigned (%s),%ld(%p) to %s, saving=%d\n", name_of(v), long(v->offset), static_cast<void *>(v),
                  register_name(r), int(entry(s, row, r)));
    mark_register(taken, r);
    s.result.push_back(assignment{v, row, r});
  }
  if (trace() && !s.result.empty()) std::printf("propagate register vars\n");
  for (const assignment &a : s.result) propagate(s, a);
}

// A function with variable-length arrays addresses its frame through a
// register of its own that the code generator chooses.
bool calls_vla_allocator() {
  for (IC *p = first_ic; p; p = p->next)
    if (p->code == IC_CALL && (p->q1.flags & OP_VAR) && !(p->q1.flags & DREFOBJ) && p->q1.v && p->q1.v->identifier &&
        std::strcmp(p->q1.v->identifier, vla_alloc_function) == 0)
      return true;
  return false;
}

// The registers stay allocated for the whole function, so that the code
// generator never takes one of them for a temporary.
void allocate_at_head(const global_state &s) {
  ic_chain allocs;
  for (const assignment &a : s.result) chain_append(allocs, new_register_ic(IC_ALLOCREG, a.r));
  place_at_head(allocs);
}

}  // namespace

int global_register_allocation(int64_t disable) {
  if (disable & 4096) return 0;
  if (calls_vla_allocator()) return 0;  // the code generator takes a frame register
  if (trace()) std::printf("assigning regs to function\n");
  release_variable_tables();
  num_vars();
  global_state s;
  s.graph = construct_flowgraph();
  candidate_liveness(s.graph, av_state.var_count - av_state.dref_count);
  if (trace()) std::printf("assigning regs to whole function\n");
  scan_function_registers(s);
  mark_block_registers(s);
  start_table(s);
  calculate_savings(s);
  find_best(s);
  assign_registers(s);
  check_retreg(s.graph, s.result.data(), int(s.result.size()));
  allocate_at_head(s);
  free_flowgraph(s.graph);
  release_variable_tables();
  return int(s.result.size());
}
