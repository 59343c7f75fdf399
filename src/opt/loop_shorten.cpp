// Shortening of induction variables to narrower types (range-opt).
#include "opt/loop_induction.h"

void loop_detail::find_shortenings(flowgraph *, const loop_range &, const std::vector<induction_var> &) {}
uint32_t loop_detail::carry_out_shortenings(flowgraph *) { return 0; }
