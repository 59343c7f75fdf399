// Reaching definitions and constant propagation: the numbering of the
// definitions of the function being optimized, the data flow of the
// definitions that reach each block, and the replacement of variable
// operands by constants, variable addresses or the variables pointers point
// to, followed by folding.
#pragma once
#include <cstdint>
#include <cstdio>

#include "opt/flow.h"

struct IC;
struct operand;
struct var_desc;

// Variable flag: warning 171 was given for the variable.
constexpr uint64_t V_REPORTED_UNDEFINED = uint64_t(1) << 32;

// ---- definition tables (valid from num_defs until free_defs) ----------------------
// Definition i (1..dcount) has bit i in a definition set; bit dcount + i is
// its unsure bit: the definition is among the candidates but the variable
// may hold another value.
struct rd_state_t {
  unsigned dcount = 0;
  size_t dsize = 0;              // bytes of one definition set
  IC **dlist = nullptr;          // dcount + 1 entries; entry 0 unused
  bvtype **var_defs = nullptr;   // per variable bit: definitions that may write it (and their unsure bits)
  bvtype **var_unsure = nullptr; // per variable bit: the unsure bits of those definitions
  bvtype **gen = nullptr;        // per definition
  bvtype **kill = nullptr;
  int var_count = 0;             // variable bits when the tables were built
};
extern rd_state_t rd_state;

void num_defs();
void free_defs();
// rd_in, rd_out, rd_gen and rd_kill of every block.
void reaching_defs(flowgraph *graph);
// Prints a definition set (family 1 of print_flowgraph).
void print_rd(FILE *f, const bvtype *set);

// Propagation within one block, from rd_in (global) or from nothing;
// bit 1: something changed, bit 2: a variable operand was introduced.
uint32_t propagate_block(flowgraph *block, bool global);
// Tries to replace one operand of p under the definitions in `reaching`:
// 0 nothing, 1 a constant or constant address, 2 a variable or its address.
int propagate(IC *p, operand *o, bool constant_mode, bool global, const bvtype *reaching);

// Steps of a pass under OPT_CONSTPROP before the graph is rebuilt: num_defs,
// reaching_defs (global unless disabled), block-wise propagation with
// folding, release of the definition tables.  Returns the OR of the
// propagation results.
uint32_t constant_propagation_pass(flowgraph *graph, int64_t mask);
