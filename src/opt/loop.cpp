// The pass-time driver of the loop optimizations.
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "main/settings.h"
#include "opt/av.h"
#include "opt/loop.h"
#include "opt/opt.h"
#include "opt/rd.h"

using namespace loop_detail;

bool loop_detail::tracing() { return debug_mask & 1024; }

namespace {

// The loops of the graph in block order, each with the header before it.
std::vector<loop_range> collect_loops(flowgraph *graph) {
  std::vector<loop_range> loops;
  flowgraph *prev = nullptr;
  for (flowgraph *b = graph; b; prev = b, b = b->fallthrough)
    if (b->loop_last && prev && prev->index == LOOP_HEADER_INDEX) loops.push_back(loop_range{prev, b, b->loop_last});
  return loops;
}

// The definition tables describe the graph as it was before the pass
// changed anything.  A step that changes a loop moves or adds ICs only
// within the loop and its header, so the tables stay good enough for the
// loops that lie outside it (their own ICs and what reaches them are the
// same); the loop itself and the loops inside it wait for the next pass,
// which starts from fresh tables.  (Rebuilding the tables after every
// changed loop would cost a quadratic num_defs per loop.)
struct changed_ranges {
  std::unordered_set<const flowgraph *> blocks;
  void add(const loop_range &loop) {
    for (flowgraph *b = loop.head; b; b = b->fallthrough) {
      blocks.insert(b);
      if (b == loop.last) break;
    }
  }
  bool contains(const loop_range &loop) const { return blocks.count(loop.head) != 0; }
};

}  // namespace

uint32_t loop_optimizations(flowgraph *&graph, int64_t mask) {
  if (!graph || loop_detection(graph, 0) == 0) return 0;
  graph = create_loop_headers(graph, 0);
  num_defs();
  reaching_defs(graph);
  uint32_t changes = 0;
  changed_ranges changed;
  for (const loop_range &loop : collect_loops(graph)) {
    if (changed.contains(loop)) continue;
    uint32_t r = invariant_code_motion(graph, loop);
    if (!r) r = strength_reduction(graph, loop);
    if (!r && (mask & OPT_UNROLL)) unroll_analysis(graph, loop);
    if (r) changed.add(loop);
    changes |= r;
  }
  free_defs();
  if (tracing()) std::printf("done\n");
  changes |= carry_out_shortenings(graph);
  changes |= carry_out_unrolls(graph);
  // Variables created above get their numbers before liveness runs.
  if (changes & 2) {
    release_variable_tables();
    num_vars();
  }
  return changes;
}
