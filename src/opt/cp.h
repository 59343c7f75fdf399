// Copy propagation: the numbering of the copies of the function being
// optimized ("move" ICs between variables), the copies available at each
// block, and the replacement of a variable by the variable it was copied
// from while neither has changed.
#pragma once
#include <cstdint>
#include <cstdio>

#include "opt/flow.h"

struct IC;

// ---- copy tables (valid from num_copies until copy propagation ends) ---------------
struct cp_state_t {
  int ccount = 0;
  size_t csize = 0;              // bytes of one copy set
  IC **clist = nullptr;          // representative IC of each number
  bvtype **var_copies = nullptr; // per variable bit: copies that mention it
  int var_count = 0;             // variable bits when the tables were built
};
extern cp_state_t cp_state;

void num_copies();
void free_copies();
// cp_in, cp_out, cp_gen and cp_kill of every block.
void available_copies(flowgraph *graph);
// Replaces variables by the sources of the copies available at their uses
// (from cp_in when global, from the block start otherwise); 1 when it
// replaced something, 3 when a dereference became a variable (the
// variables must be numbered again).  Releases the copy tables.
int copy_propagation(flowgraph *graph, bool global);
// ORs into `out` the copies that p's writes invalidate.
void copies_changed_by(const IC *p, bvtype *out);
// Prints a copy set (family 3 of print_flowgraph).
void print_cp(FILE *f, const bvtype *set);

// The copy steps of a pass under OPT_CSE: the local cycle (repeated while
// it changes something) and, when global, the propagation over available
// copies.  Returns the OR of the results.
uint32_t local_copy_cycle(flowgraph *graph);
uint32_t global_copy_step(flowgraph *graph);
