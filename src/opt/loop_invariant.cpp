// Loop-invariant code motion.
#include "opt/loop.h"

uint32_t loop_detail::invariant_code_motion(flowgraph *, const loop_range &) { return 0; }
