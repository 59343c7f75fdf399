// Global register allocation: the whole function is one region, then every
// loop gets a region of its own.  In each region the candidates are taken
// in the order of their best savings; each gets the free register with the
// highest saving net of what the function would spend saving a
// callee-saved register in its prologue and epilogue, and the region's
// blocks record it in their register tables.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/declaration_function.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/loop.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "opt/regs_alloc.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace regs_detail {

bool alloc_trace() { return debug_mask & (DEBUG_REGS_TRACE | DEBUG_REGS_DETAIL); }
bool alloc_detail() { return debug_mask & DEBUG_REGS_DETAIL; }
const char *variable_name(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

}  // namespace regs_detail

using namespace regs_detail;

namespace {

// The code generator takes its temporaries from the highest free scratch
// register of the size it needs (beyond its private ones); two registers of
// every size stay out of the allocation for it, so that it never has to
// push an allocated register to get one.
void leave_temporaries(bool *used) {
  for (int bytes = 1; bytes <= 8; bytes++) {
    int left = 0;
    for (int r = MAXR; r >= 1 && left < 2; r--) {
      if (regsize[r] != bytes || !regscratch[r] || regsa[r] || used[r]) continue;
      mark_register(used, r);
      ++left;
    }
  }
}

// A pair of the registers the code generator works through (a/x) holds a
// value only from one IC to the next: the code of the ICs in between uses
// its halves, so no variable lives there across a block.
void reserve_registers(alloc_state &s) {
  int h[2];
  for (int r = 1; r <= MAXR; r++)
    if (regsa[r] || (register_used_implicitly(r) && register_pair_halves(r, h))) s.reserved[r] = true;
  for (int r = 1; r <= MAXR; r++)
    if (regsa[r]) mark_register(s.reserved, r);
  leave_temporaries(s.reserved);
}

// ---- best values and the choice ------------------------------------------------------

void find_best(alloc_state &s) {
  std::fill(std::begin(s.unique_best), std::end(s.unique_best), false);
  for (int i = 0; i < s.rows; i++) {
    int32_t best = IMPOSSIBLE;
    int count = 0, best_r = 0;
    for (int r = 1; r <= MAXR; r++) {
      int32_t e = savings_entry(s, i, r);
      if (e == IMPOSSIBLE) continue;
      if (e > best) {
        best = e;
        best_r = r;
        count = 1;
      } else if (e == best) {
        count++;
      }
    }
    savings_entry(s, i, 0) = best;
    if (count == 1) s.unique_best[best_r] = true;
    if (alloc_detail() && s.eligible[size_t(i)]) {
      const var_desc *v = av_state.vilist[i];
      std::printf("(%s),%ld(best=%d):\n", variable_name(v), long(v->offset), int(best));
      for (int r = 1; r <= MAXR; r++) std::printf("%s=%d ", register_name(r), int(savings_entry(s, i, r)));
      std::printf("\n");
    }
  }
  if (alloc_detail())
    for (int r = 1; r <= MAXR; r++)
      if (s.unique_best[r]) std::printf("reg %s unique\n", register_name(r));
}

std::vector<int> candidates_by_best(alloc_state &s) {
  std::vector<int> order;
  for (int i = 0; i < s.rows; i++)
    if (s.eligible[size_t(i)] && savings_entry(s, i, 0) != IMPOSSIBLE) order.push_back(i);
  // Equal savings keep the numbering order, so the result does not depend on
  // the library's sort.
  std::stable_sort(order.begin(), order.end(),
                   [&s](int a, int b) { return savings_entry(s, a, 0) > savings_entry(s, b, 0); });
  if (alloc_detail())
    for (size_t k = 0; k < order.size(); k++) {
      const var_desc *v = av_state.vilist[order[k]];
      std::printf("%d: (%s),%ld(best=%d)\n", int(k), variable_name(v), long(v->offset),
                  int(savings_entry(s, order[k], 0)));
    }
  return order;
}

bool register_free(const bool *taken, int r) {
  if (taken[r]) return false;
  int h[2];
  return !(register_pair_halves(r, h) && (taken[h[0]] || taken[h[1]]));
}

// What the function spends on r beyond the uses: the prologue's save and the
// epilogue's restore of a callee-saved register nothing has used yet.  The
// savings count a use inside a loop only LOOP_WEIGHT times, while loops
// usually run far more often: against a candidate used in a loop the save
// counts for a LOOP_WEIGHT-th of its cycles.
int32_t entry_cost(const alloc_state &s, int row, int r) {
  int h[2];
  int32_t cost = 0;
  if (!register_pair_halves(r, h)) cost = s.paid[r] ? 0 : register_save_cost(r);
  else cost = (s.paid[h[0]] ? 0 : register_save_cost(h[0])) + (s.paid[h[1]] ? 0 : register_save_cost(h[1]));
  return s.in_loop[size_t(row)] ? cost / LOOP_WEIGHT : cost;
}

// In a loop region, a register other than the one the candidate already
// holds there costs its store and load at the loop's borders, and so does
// every live variable the choice pushes out of its register.
int32_t border_cost(const alloc_state &s, int row, int r) {
  int32_t cost = 0;
  int held = s.held_in.empty() ? 0 : s.held_in[size_t(row)];
  if (held && held != r) cost += 2 * PENALTY_UNIT;
  for (int q = 1; q <= MAXR; q++) {
    if (!regs_overlap(q, r)) continue;
    for (int h : s.holders[q])
      if (h != row) cost += 2 * PENALTY_UNIT;
  }
  return cost;
}

// The moves the region's borders need whatever register it gets: a load
// where the candidate is live on entry (a parameter in a register arrives
// there anyway), and the store of a static or external variable before the
// function returns or calls.
int32_t transfer_cost(const alloc_state &s, int row) {
  const var_desc *v = av_state.vilist[row];
  int32_t cost = 0;
  if (s.live_on_entry[size_t(row)] && !(v->flags & V_REG_PARAMETER)) cost += PENALTY_UNIT / 2;
  if (v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN) cost += PENALTY_UNIT / 2;
  return cost;
}

int32_t net_saving(const alloc_state &s, int row, int r) {
  int32_t e = savings_entry(const_cast<alloc_state &>(s), row, r);
  if (e == IMPOSSIBLE) return IMPOSSIBLE;
  return e - entry_cost(s, row, r) - border_cost(s, row, r) - transfer_cost(s, row);
}

bool live_in_region(const alloc_state &s, const region &g, int row) {
  const flowgraph *first = s.blocks[size_t(g.first)];
  if (first->av_in && bvtest(first->av_in, size_t(row))) return true;
  for (int i = g.first; i <= g.last; i++) {
    const flowgraph *b = s.blocks[size_t(i)];
    if (b->av_out && bvtest(b->av_out, size_t(row))) return true;
  }
  return false;
}

void note_holders(alloc_state &s, const region &g) {
  const flowgraph *first = s.blocks[size_t(g.first)];
  s.live_on_entry.assign(size_t(s.rows), false);
  for (int row = 0; row < s.rows; row++)
    s.live_on_entry[size_t(row)] = first->av_in && bvtest(first->av_in, size_t(row));
  s.held_in.assign(size_t(s.rows), 0);
  for (auto &h : s.holders) h.clear();
  for (int i = g.first; i <= g.last; i++) {
    const flowgraph *b = s.blocks[size_t(i)];
    for (int r = 1; r <= MAXR; r++) {
      if (!b->regv[r]) continue;
      int row = variable_index(b->regv[r]);
      if (row < 0 || row >= s.rows || s.held_in[size_t(row)]) continue;
      s.held_in[size_t(row)] = r;
      if (live_in_region(s, g, row)) s.holders[r].push_back(row);
    }
  }
}

// Of two registers with the same net saving: the one with the higher
// priority, then one that is nobody's single best register.
bool preferred(const alloc_state &s, int r, int than) {
  if (regprio[r] != regprio[than]) return regprio[r] > regprio[than];
  return s.unique_best[than] && !s.unique_best[r];
}

int choose_register(const alloc_state &s, int row, const bool *taken) {
  int chosen = 0;
  int32_t best = IMPOSSIBLE;
  for (int r = 1; r <= MAXR; r++) {
    int32_t e = net_saving(s, row, r);
    if (e == IMPOSSIBLE || !register_free(taken, r)) continue;
    if (!chosen || e > best || (e == best && preferred(s, r, chosen))) {
      chosen = r;
      best = e;
    }
  }
  return chosen;
}

void propagate(alloc_state &s, const region &g, const assignment &a) {
  for (int i = g.first; i <= g.last; i++) {
    flowgraph *b = s.blocks[size_t(i)];
    if (used_in_block(b, a.r)) continue;
    for (int r = 1; r <= MAXR; r++)
      if (b->regv[r] == a.v || (b->regv[r] && regs_overlap(r, a.r))) b->regv[r] = nullptr;
    b->regv[a.r] = a.v;
  }
}

void mark_paid(alloc_state &s, int r) { mark_register(s.paid, r); }

void assign_region(alloc_state &s, const region &g) {
  note_holders(s, g);
  calculate_savings(s, g);
  find_best(s);
  std::vector<int> order = candidates_by_best(s);
  bool taken[COLUMNS] = {};
  std::vector<assignment> here;
  for (int row : order) {
    int r = choose_register(s, row, taken);
    if (!r) continue;
    int32_t saving = net_saving(s, row, r);
    if (saving <= 0 || !fits_region(s, g, row)) continue;
    var_desc *v = av_state.vilist[row];
    if (alloc_trace())
      std::printf("assigned (%s),%ld(%p) to %s, saving=%d\n", variable_name(v), long(v->offset),
                  static_cast<void *>(v), register_name(r), int(saving));
    mark_register(taken, r);
    mark_paid(s, r);
    here.push_back(assignment{v, row, r});
  }
  if (alloc_trace() && !here.empty()) std::printf("propagate register vars\n");
  for (const assignment &a : here) {
    propagate(s, g, a);
    bool known = std::any_of(s.result.begin(), s.result.end(),
                             [&a](const assignment &o) { return o.v == a.v && o.r == a.r; });
    if (!known) s.result.push_back(a);
  }
}

void assign_loops(alloc_state &s) {
  if (alloc_trace()) std::printf("assigning regs in loops\n");
  for (const region &g : loop_regions(s)) {
    if (alloc_trace())
      std::printf("assigning regs to blocks %d to %d\n", s.blocks[size_t(g.first)]->index,
                  s.blocks[size_t(g.last)]->index);
    assign_region(s, g);
  }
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
// generator never takes one of them for a temporary.  Where an IC releases
// one of them (a temporary's "freereg" in a block that keeps no variable
// there), every block that holds a variable in it allocates it again at
// its start.
void keep_allocated(const alloc_state &s) {
  bool released[COLUMNS] = {};
  for (IC *p = first_ic; p; p = p->next)
    if (p->code == IC_FREEREG && (p->q1.flags & OP_REG)) mark_register(released, p->q1.reg);
  ic_chain allocs;
  bool seen[COLUMNS] = {};
  for (const assignment &a : s.result)
    if (!seen[a.r]) {
      seen[a.r] = true;
      chain_append(allocs, new_register_ic(IC_ALLOCREG, a.r));
    }
  for (flowgraph *b : s.blocks) {
    if (!b->start || b == s.blocks.front()) continue;
    IC *after = b->start->code == IC_LABEL ? b->start : b->start->prev;
    for (int r = 1; r <= MAXR; r++) {
      int h[2];
      bool freed = released[r] || (register_pair_halves(r, h) && (released[h[0]] || released[h[1]]));
      if (!b->regv[r] || !freed) continue;
      IC *p = new_register_ic(IC_ALLOCREG, r);
      p->line = b->start->line;
      p->file = b->start->file;
      insert_IC_into_block(b, after, p);
    }
  }
  place_at_head(allocs);
}

}  // namespace

int global_register_allocation(int64_t mask, int64_t disable) {
  if (disable & 4096) return 0;
  if (calls_vla_allocator()) return 0;  // the code generator takes a frame register
  if (alloc_trace()) std::printf("assigning regs to function\n");
  release_variable_tables();
  num_vars();
  alloc_state s;
  s.mask = mask;
  s.disable = disable;
  flowgraph *graph = construct_loop_flowgraph();
  for (flowgraph *b = graph; b; b = b->fallthrough) s.blocks.push_back(b);
  create_alias(graph, mask);
  s.rows = std::max(0, av_state.var_count - av_state.dref_count);
  candidate_liveness(graph, s.rows);
  if (alloc_trace()) std::printf("assigning regs to whole function\n");
  reserve_registers(s);
  mark_block_registers(s);
  classify_candidates(s);
  compute_weights(s);
  assign_region(s, region{0, int(s.blocks.size()) - 1});
  if (!(disable & 32768)) assign_loops(s);
  check_retreg(graph, s.result.data(), int(s.result.size()));
  insert_saves(graph, s.result.data(), int(s.result.size()), s.rows, disable);
  keep_allocated(s);
  free_alias(graph);
  free_flowgraph(graph);
  release_variable_tables();
  return int(s.result.size());
}
