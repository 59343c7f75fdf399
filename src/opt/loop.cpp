// The pass-time driver of the loop optimizations.
#include <cstdio>

#include "main/settings.h"
#include "opt/loop.h"
#include "opt/opt.h"
#include "opt/rd.h"

using namespace loop_detail;

bool loop_detail::tracing() { return debug_mask & 1024; }

uint32_t loop_optimizations(flowgraph *&graph, int64_t mask) {
  if (!graph || loop_detection(graph, 0) == 0) return 0;
  graph = create_loop_headers(graph, 0);
  num_defs();
  reaching_defs(graph);
  uint32_t changes = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (!b->loop_last) continue;
    flowgraph *header = nullptr;
    for (flowgraph *h = graph; h && h->fallthrough; h = h->fallthrough)
      if (h->fallthrough == b && h->index == LOOP_HEADER_INDEX) header = h;
    if (!header) continue;
    loop_range loop{header, b, b->loop_last};
    changes |= invariant_code_motion(graph, loop);
    changes |= strength_reduction(graph, loop);
    if (mask & OPT_UNROLL) unroll_analysis(graph, loop);
  }
  free_defs();
  if (tracing()) std::printf("done\n");
  changes |= carry_out_shortenings(graph);
  changes |= carry_out_unrolls(graph);
  return changes;
}
