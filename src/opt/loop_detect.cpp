// Loop detection, loop headers and loop footers.
#include "opt/loop.h"

int loop_detection(flowgraph *, int) { return 0; }
flowgraph *create_loop_headers(flowgraph *graph, int) { return graph; }
flowgraph *create_loop_footers(flowgraph *graph, int) { return graph; }
