// Alias analysis: the change and use lists of every IC (which variables it
// may write and read), per-block points-to sets with OPT_POINTS_TO, and the
// target lists of calls through pointers.
#pragma once
#include <cstdint>
#include <cstdio>

#include "opt/flow.h"

struct IC;
struct var_desc;

// Computes the lists of every IC of the graph under the optimization mask.
void create_alias(flowgraph *graph, int64_t mask);
// Frees every list and points-to set.
void free_alias(flowgraph *graph);
// An operand of p changed from `old_var` to `new_var` (copy propagation):
// the use list is brought up to date.
void update_alias(IC *p, var_desc *old_var, var_desc *new_var, int flags);

// Type compatibility of an access of type word `access` with an object of
// type word `object` under the aliasing rules (qualifiers ignored).
bool alias_compatible(int access, int object);

// The printer that print_flowgraph uses for the points-to sets of a block.
void print_points_to(FILE *f, const void *points_to);

// ---- shared by the alias files (not for other modules) ------------------------------
namespace alias_detail {
// The points-to sets in force while the lists of an IC are built: one set
// per variable index (nullptr: may point anywhere), or no sets at all.
struct points_to_sets {
  size_t count = 0;
  bvtype **sets = nullptr;
};
extern const points_to_sets *current_sets;
// What pointer p may point to, or nullptr when unknown.
const bvtype *known_targets(const var_desc *p);
// Builds the change and use lists of p (with the current sets).
void build_lists(IC *p);
// Runs the points-to cycles over the graph, building the lists of every IC
// on the way; false when the sets did not settle (the caller builds the
// lists without them).
bool points_to_analysis(flowgraph *graph);
void free_points_to_block(void *pt);
}  // namespace alias_detail
