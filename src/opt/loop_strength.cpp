// Strength reduction of multiplications by induction variables.
#include "opt/loop_induction.h"

uint32_t loop_detail::strength_reduction(flowgraph *graph, const loop_range &loop) {
  (void)basic_induction_variables(graph, loop);
  return 0;
}
