// Loop unrolling: the analysis of each loop and the copying of its body.
#include "opt/loop.h"

void loop_detail::unroll_analysis(flowgraph *, const loop_range &) {}
uint32_t loop_detail::carry_out_unrolls(flowgraph *) { return 0; }
