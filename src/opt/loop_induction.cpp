// Strength reduction of induction variables and their shortening.
#include "opt/loop.h"

uint32_t loop_detail::strength_reduction(flowgraph *, const loop_range &) { return 0; }
uint32_t loop_detail::carry_out_shortenings(flowgraph *) { return 0; }
