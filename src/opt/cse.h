// Common subexpression elimination: the order of operands and expressions,
// the numbering of the expressions that ICs compute (num_exp), available
// expressions per block, and the elimination of recomputations within blocks
// (local) and across blocks (global).  A recomputation becomes a "move" from
// a new temporary that every computation reaching it writes as well.
#pragma once
#include <cstdint>
#include <cstdio>

#include "opt/flow.h"

struct IC;
struct operand;

// ---- order -------------------------------------------------------------------------
// Total order of operands (-1, 0, 1): flags without the scratch bit, the
// access type of a dereference, constants by their value in typf, variables
// by index and offset.
int compare_operands(const operand *a, const operand *b, int typf);
// Total order of expressions: code, type words, operands.  The target is not
// part of an expression.
int compare_expressions(const IC *a, const IC *b);
// Whether p computes an expression that num_exp numbers.
bool is_expression(const IC *p);

// ---- numbering (valid from num_exp until cse or release_expression_tables) ----------
struct cse_state_t {
  int ecount = 0;                  // expression numbers 0 .. ecount-1 (some may be unused)
  size_t esize = 0;                // bytes of one expression set
  IC **elist = nullptr;            // last IC in list order carrying each number (or null)
  int var_bits = 0;                // entries of ev (the variable count of the numbering)
  bvtype **ev = nullptr;           // per variable bit: the expressions that read it
  bvtype *global_exps = nullptr;   // reading a global or extern variable
  bvtype *static_exps = nullptr;   // reading a static variable
  bvtype *address_exps = nullptr;  // reading an address-taken variable
  bvtype *dref_exps = nullptr;     // reading through a pointer
};
extern cse_state_t cse_state;

// Numbers the expressions of the current IC list (operands of commutative
// ICs are put in canonical order on the way) and builds the tables.  Needs
// the variable numbering and the change/use lists of the current graph.
void num_exp();
void release_expression_tables();

// The expressions that a write of the change-list entry {v, flags} makes
// stale, added to `set` (esize bytes).
void add_killed_expressions(bvtype *set, var_desc *v, int flags);

// Computes ae_gen, ae_kill, ae_in and ae_out of every block.
void available_expressions(flowgraph *graph);

// Eliminates recomputations; 1 when something changed (bit 1 of the pass
// change word is set as well), else 0.  Releases the expression tables and
// the blocks' expression sets.
int cse(flowgraph *graph, bool global);

// The steps of the pass loop: the numbering, then (unless `disable` 32) the
// local elimination, with its trace "local cse returned %d"; the numbering,
// available expressions and (unless `disable` 16 or 32) the global
// elimination, traced "global cse returned %d".  Both return cse's result;
// the caller renumbers the variables after a change.
int local_cse_step(flowgraph *graph);
int global_cse_step(flowgraph *graph);

// The print_flowgraph form of an expression set (family 2 of flow_hook).
void print_expression_set(FILE *f, const bvtype *set);

// ---- shared by the cse files (not for other modules) --------------------------------
namespace cse_detail {
// A predecessor passes its values on to the block when it branches there or
// falls through (a preceding block that ends with "bra" elsewhere does not).
bool passes_values(const flowgraph *pred, const flowgraph *block);
}  // namespace cse_detail
