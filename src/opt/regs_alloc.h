// Shared state of the global allocator's files (regs_global, regs_savings,
// regs_regions, regs_eligible): the savings table of one region, the
// per-function register bookkeeping and the result list.  Not for other
// modules.
#pragma once
#include <cstdint>
#include <vector>

#include "machines/target.h"
#include "opt/flow.h"
#include "opt/regs.h"

struct flowgraph;
struct var_desc;

namespace regs_detail {

constexpr int32_t IMPOSSIBLE = INT32_MIN;
constexpr int32_t PENALTY_UNIT = 20;
constexpr int COLUMNS = MAXR + 1;
constexpr int LOOP_WEIGHT = 4;

bool alloc_trace();   // debug 1024 or 8192
bool alloc_detail();  // debug 8192
const char *variable_name(const var_desc *v);

// A stretch of consecutive blocks that is allocated as a unit: the whole
// function, or one loop from its header to its last block.
struct region {
  int first = 0, last = 0;  // positions in alloc_state::blocks, inclusive
};

struct alloc_state {
  int64_t mask = 0, disable = 0;
  std::vector<flowgraph *> blocks;     // list order
  std::vector<int> weight;             // per block: 1, or LOOP_WEIGHT inside a loop
  int rows = 0;                        // candidates: the variables 0 .. rows-1
  std::vector<int32_t> savings;        // rows x COLUMNS; column 0: the row's best
  std::vector<bool> eligible;          // may be a candidate at all
  std::vector<bool> always_fits;       // automatic, address never taken: no region test
  std::vector<bool> in_loop;           // the region uses the candidate inside a loop
  bool reserved[COLUMNS] = {};         // reserved, or left to the code generator
  bool paid[COLUMNS] = {};             // the function saves it already (named, or allocated)
  bool unique_best[COLUMNS] = {};
  std::vector<assignment> result;
  // The assignment an enclosing region made in the current region's blocks:
  // per candidate the register it holds there (0: none), per register the
  // candidates live in the region that hold it.
  std::vector<int> held_in;
  std::vector<bool> live_on_entry;     // live where the region starts
  std::vector<int> holders[COLUMNS];
};

inline int32_t &savings_entry(alloc_state &s, int row, int r) {
  return s.savings[size_t(row) * COLUMNS + size_t(r)];
}

// ---- regs_regions.cpp ----
// Block weights from the loops of the graph (back edges to a head).
void compute_weights(alloc_state &s);
// The loop regions: each from a loop's header (the block inserted before
// the head, or else the only block entering the loop from outside when it
// falls through into the head) to the loop's last block, or to its footer
// when one follows.
std::vector<region> loop_regions(const alloc_state &s);

// ---- regs_savings.cpp ----
// The registers each block names itself (and the reserved ones) into
// regused; the registers the function names anywhere into `paid`.
void mark_block_registers(alloc_state &s);
bool used_in_block(const flowgraph *b, int r);
// Fills the savings table for the region (rows are reset first).
void calculate_savings(alloc_state &s, const region &g);
// Whether the callee of call p may change register r (a pair: either half).
bool call_clobbers(const IC *p, int r, int64_t disable);

// ---- regs_eligible.cpp ----
void classify_candidates(alloc_state &s);
// Whether the candidate can occupy a register over the region (step 5).
bool fits_region(const alloc_state &s, const region &g, int row);

// ---- regs_live.cpp ----
// Backward liveness step over one IC for the candidates 0 .. rows-1.
void live_step_back(const IC *p, bvtype *live, int rows);
// Whether p reads or writes candidate `row` through an operand or its lists.
int candidate_of_operand(const operand &o, int rows);

}  // namespace regs_detail
