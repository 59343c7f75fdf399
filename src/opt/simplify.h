// IC simplification: local rewrites of the IC list that need no data-flow
// information (constant folding, normalised comparisons, algebraic
// identities, address arithmetic), the range check of case chains, the
// replacement of block copies from constant objects, the combining of
// constant stores and the widening of short operations.
#pragma once
#include <cstdint>

#include "opt/flow.h"
#include "supp/const.h"

struct IC;
struct operand;

struct simplify_state_t {
  int64_t ic_count = 0;     // ICs of the last simplification scan (inlining decisions)
  int64_t call_count = 0;   // "call" ICs of the last scan
};
extern simplify_state_t simplify_state;

// Repeats the scan of the IC list until a scan changes nothing; returns
// whether anything changed.
bool simplify_ics();
// Case chains with one target become one range check; true on a change.
bool range_check_conversion();
// Block copies from whole constant objects become stores of their values
// (only in a pass without other changes); non-zero on a change.
int replace_const_memcpy(flowgraph *graph);
// Adjacent constant stores become wider stores (after the pass loop).
void combine_const_assignments();
// Rewrites p (in block, which may be null) into int operations when the
// target cannot perform it in its narrow type; true when rewritten.
bool fix_shortop(flowgraph *block, IC *p);

// ---- constant evaluation and folding ----------------------------------------------
struct host_constant {
  int64_t s;
  uint64_t u;
  double d;
};
host_constant read_constant_as(const const_record &c, int typf);
const_record integer_constant(uint64_t value, int typf);
const_record floating_constant(double value, int typf);
// Folds an IC whose operands are all constant; 1 when it changed.
int fold_ic(IC *p);
// An operand that is a plain constant (not dereferenced).
bool is_plain_constant(const operand &o);

// ---- list edits shared by the simplification files ----------------------------------
namespace simplify_detail {
bool tracing();
void trace_ic(const char *text, const IC *p);  // text (with its own newline or none), then the IC
void delete_ic(IC *p);                        // unlinks and frees with its lists
void insert_before(IC *at, IC *p);
void insert_after(IC *at, IC *p);
void set_diag_ic(const IC *p);
void clear_diag_ic();
}  // namespace simplify_detail
