// Available expressions: which expression numbers every path into a block
// has computed without changing their operands since.
#include <algorithm>
#include <cstdio>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/cse.h"
#include "supp/ic.h"
#include "supp/memory.h"

namespace {

// Solves a forward data-flow problem, giving for each block the expressions whose values are still
// usable at its start. Sets are bit vectors sized by cse_state.esize, so num_exp has to run first.
// Each block is summed up once as gen and kill, then these are pushed through the predecessor
// lists until a whole pass changes nothing. The four sets stay attached to the blocks afterwards.
bool tracing() { return debug_mask & 1024; }

size_t words() { return cse_state.esize / sizeof(bvtype); }

bvtype *fresh_set(bvtype *old, bvtype fill) {
  myfree(old);
  size_t bytes = cse_state.esize ? cse_state.esize : sizeof(bvtype);
  auto *s = static_cast<bvtype *>(mymalloc(bytes));
  std::fill(s, s + bytes / sizeof(bvtype), fill);
  return s;
}

// gen and kill of one block, from its last IC back to its first.
void local_sets(flowgraph *b, bvtype *k) {
  if (!b->start) return;
  for (IC *p = b->end;; p = p->prev) {
    std::fill(k, k + words(), bvtype(0));
    for (int i = 0; i < p->change_cnt; i++) add_killed_expressions(k, p->change_list[i].v, p->change_list[i].flags);
    // Going backwards, ae_gen holds what is recomputed further down, so this write does not kill
    // it at the block end. For "a = 1; t = a + b" the sum is in gen, for "t = a + b; a = 1" in
    // kill, never in both.
    bvdiff(k, b->ae_gen, cse_state.esize);
    bvunite(b->ae_kill, k, cse_state.esize);
    if (p->expindex >= 0 && !bvtest(b->ae_kill, size_t(p->expindex))) bvset(b->ae_gen, size_t(p->expindex));
    if (p == b->start || !p->prev) break;
  }
}

void initial_sets(flowgraph *graph, bvtype *k) {
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    b->ae_in = fresh_set(b->ae_in, 0);
    b->ae_out = fresh_set(b->ae_out, 0);
    b->ae_gen = fresh_set(b->ae_gen, 0);
    b->ae_kill = fresh_set(b->ae_kill, 0);
    local_sets(b, k);
    if (b == graph) {
      std::copy(b->ae_gen, b->ae_gen + words(), b->ae_out);
    } else {
      // Start from everything not killed and let the passes only remove bits. Starting empty, a
      // loop's back edge would wipe out at the loop head whatever was computed before the loop.
      std::fill(b->ae_out, b->ae_out + words(), ~bvtype(0));
      bvdiff(b->ae_out, b->ae_kill, cse_state.esize);
    }
  }
}

}  // namespace

bool cse_detail::passes_values(const flowgraph *pred, const flowgraph *block) {
  return pred->branch_target == block || !(pred->end && pred->end->code == IC_BRA);
}

void available_expressions(flowgraph *graph) {
  if (tracing()) std::printf("analysing available expressions\n");
  bvtype *work = fresh_set(nullptr, 0);
  initial_sets(graph, work);
  if (tracing()) std::printf("pass:");
  int cycle = 0;
  for (bool changed = true; changed;) {
    changed = false;
    if (tracing()) std::printf(" %d", ++cycle);
    for (flowgraph *b = graph ? graph->fallthrough : nullptr; b; b = b->fallthrough) {
      bool any = false;
      for (const flowlist *e = b->predecessors; e; e = e->next) {
        if (!e->graph) ierror(0);
        if (!cse_detail::passes_values(e->graph, b)) continue;
        if (!any) std::copy(e->graph->ae_out, e->graph->ae_out + words(), work);
        else bvintersect(work, e->graph->ae_out, cse_state.esize);
        any = true;
      }
      // Without a predecessor that passes values on, ae_in keeps its initial empty set, so the
      // block offers only its own gen.
      if (any && !bvcmp(work, b->ae_in, cse_state.esize)) {
        std::copy(work, work + words(), b->ae_in);
        changed = true;
      }
      std::copy(b->ae_in, b->ae_in + words(), work);
      bvdiff(work, b->ae_kill, cse_state.esize);
      bvunite(work, b->ae_gen, cse_state.esize);
      if (!bvcmp(work, b->ae_out, cse_state.esize)) {
        std::copy(work, work + words(), b->ae_out);
        changed = true;
      }
    }
  }
  if (tracing()) std::printf("\n");
  myfree(work);
  if (debug_mask & 16384) {
    size_t blocks = 0;
    for (flowgraph *b = graph; b; b = b->fallthrough) blocks++;
    std::printf("available expressions heapsize=%lu\n", static_cast<unsigned long>(blocks * 4 * cse_state.esize));
  }
}
