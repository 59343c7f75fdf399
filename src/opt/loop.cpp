// The pass-time driver of the loop optimizations.
#include <cstdio>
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

// A step changed ICs: the definitions (and, when it created variables, the
// variable numbering) are brought up to date for the steps that follow.
void refresh_analysis(flowgraph *graph, uint32_t result) {
  if (!result) return;
  free_defs();
  if (result & 2) {
    release_variable_tables();
    num_vars();
  }
  num_defs();
  reaching_defs(graph);
}

}  // namespace

uint32_t loop_optimizations(flowgraph *&graph, int64_t mask) {
  if (!graph || loop_detection(graph, 0) == 0) return 0;
  graph = create_loop_headers(graph, 0);
  num_defs();
  reaching_defs(graph);
  uint32_t changes = 0;
  for (const loop_range &loop : collect_loops(graph)) {
    uint32_t r = invariant_code_motion(graph, loop);
    refresh_analysis(graph, r);
    changes |= r;
    r = strength_reduction(graph, loop);
    refresh_analysis(graph, r);
    changes |= r;
    if (mask & OPT_UNROLL) unroll_analysis(graph, loop);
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
