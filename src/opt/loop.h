// Loop optimizations: loop detection with loop headers and footers, the
// pass-time driver, loop-invariant code motion, strength reduction of
// induction variables, unrolling, and the shortening of induction variables
// to narrower types.
#pragma once
#include <cstdint>
#include <vector>

#include "opt/flow.h"

struct IC;
struct var_desc;

// Index of a block that create_loop_headers inserted before a loop head (the
// per-loop register allocation starts a region at each of them), and of a
// block that create_loop_footers inserted after a loop's last block.
constexpr int LOOP_HEADER_INDEX = -1;
constexpr int LOOP_FOOTER_INDEX = -2;

// Finds the loops of the graph and records each loop's last block in its
// head's loop_last; returns the number of loops.  Mode 1 (the final stage)
// also requires that every branch out of a loop goes to the block after it
// or to the return label.
int loop_detection(flowgraph *graph, int mode);
// Insert a header block before every loop head (all entries from outside go
// to it) and a footer block after every loop's last block (exits to the
// following block go to it).  They return the changed graph.
flowgraph *create_loop_headers(flowgraph *graph, int mode);
flowgraph *create_loop_footers(flowgraph *graph, int mode);
// ---- loops for the register allocation of the final stage ---------------------------
// The final stage runs insert_final_loop_labels() before the register
// allocation: it builds a flow graph, finds the loops in mode 1 and inserts
// their headers and footers (the flow graph is printed after each when
// tracing), then releases the graph.  The IC list keeps the header and
// footer labels.
//
// Contract for the allocator: a graph rebuilt by construct_flowgraph() loses
// the structure again (a header's label directly precedes the head's label,
// and the two merge), so the allocator builds its graph with
// construct_loop_flowgraph() instead.  In that graph:
//  - a loop head h has h->loop_last set to the loop's last block; the loop
//    is the blocks h .. h->loop_last along fallthrough;
//  - the block right before h has index LOOP_HEADER_INDEX (-1), holds only
//    a label, falls through into h and takes every entry into the loop from
//    outside (the only way in);
//  - the block right after h->loop_last has index LOOP_FOOTER_INDEX (-2),
//    holds only a label, and every branch of the loop to the block after the
//    loop goes to it; a loop leaves otherwise only by branches to the
//    return label (mode 1 accepts no other exits);
//  - nested loops nest: an inner loop lies within its outer loop's range,
//    and so do its header and, when it ends before the outer loop's last
//    block, its footer; footers of loops that end at the same block follow
//    that block innermost first.
// Every other block has a positive index.
void insert_final_loop_labels();
flowgraph *construct_loop_flowgraph();
// The same on a freshly built graph: detection in mode 1, headers, footers.
flowgraph *add_loop_structure(flowgraph *graph);

// The loop optimizations of one pass (step 11 of the pass loop, with
// OPT_GLOBAL and OPT_LOOPS); returns the OR of the changes (bit 1) for the
// pass change word.  `mask` is the function's optimization mask; `graph`
// is updated when a block is inserted before the first one.
uint32_t loop_optimizations(flowgraph *&graph, int64_t mask);

// ---- shared by the loop files (not for other modules) ------------------------------
namespace loop_detail {

bool tracing();  // debug 1024

// One loop as the driver hands it to the per-loop steps: the blocks from
// head to last in fallthrough order, entered only through the header that
// falls through into the head.
struct loop_range {
  flowgraph *header;
  flowgraph *head;
  flowgraph *last;
};

// A basic induction variable of a loop: a variable whose only definitions
// inside the loop add a loop-invariant value to it or subtract one from it
// (v = v + c, v = c + v, v = v - c; for pointers add-int-to-pointer and
// sub-int-from-pointer).  Every definition counts: explicit ones and those
// the change lists name (calls, stores through pointers).
struct induction_var {
  var_desc *v;
  int typf;                   // type word of the steps (the pointer type for pointer steps)
  IC *step_ic;                // the first step in loop order
  std::vector<IC *> steps;    // every step in loop order, step_ic first
  bool constant_step;         // every step adds or subtracts an integer constant
  // With constant_step: the signed amount of step_ic (negative for a
  // subtraction); for pointers in bytes.  Several steps may run in one
  // iteration or not at all, so only a single step gives the change per
  // iteration.
  int64_t step;
};
// The basic induction variables of the loop, in the order of their first
// step.  Needs the change lists (alias information); without them, none.
// disable 512: only variables with a single step; disable 1024: only
// constant steps.
std::vector<induction_var> basic_induction_variables(flowgraph *graph, const loop_range &loop);
// The signed constant that a step adds (negative for a subtraction); false
// when the step's amount is not a constant.
bool constant_step_amount(const IC *step, int64_t *amount);

// Per-loop steps, called by the driver with the definition tables and the
// reaching definitions (rd.h) of the graph as it was when the pass reached
// the loop optimizations (with the headers in place).  For each loop in
// block order the driver runs invariant_code_motion, then, only if that
// changed nothing, strength_reduction, then, only if neither changed
// anything (and with OPT_UNROLL), unroll_analysis.  A step that changes a
// loop returns bit 1 (and bit 2 when it created variables): the tables are
// not rebuilt, so the rest of that loop and every loop inside it are left
// to the next pass; a step may only move or add ICs within its loop and
// its header, and loops outside go on with the tables of the pass.
uint32_t invariant_code_motion(flowgraph *graph, const loop_range &loop);
uint32_t strength_reduction(flowgraph *graph, const loop_range &loop);
void unroll_analysis(flowgraph *graph, const loop_range &loop);
// Carried out after the definition tables are released, in this order.
uint32_t carry_out_shortenings(flowgraph *graph);
uint32_t carry_out_unrolls(flowgraph *graph);

}  // namespace loop_detail
