// The optimizer's single entry optimize(), the bits of the -O mask and the
// driver state kept across the functions of a run.  The passes of the
// optimizing path (flow graph, data-flow analyses, transformations, global
// register allocation) live in their own modules and are reached through
// opt_hook until those modules exist.
#pragma once
#include <cstdint>

struct var_desc;

// ---- bits of the optimization mask -------------------------------------------------
constexpr int64_t OPT_REGS = 1;            // register allocation (simple without OPT_ON)
constexpr int64_t OPT_ON = 2;              // the optimizer runs at all
constexpr int64_t OPT_CSE = 4;             // common subexpressions, copy propagation, loads
constexpr int64_t OPT_CONSTPROP = 8;       // constant propagation and folding
constexpr int64_t OPT_DEADCODE = 16;       // alias analysis, liveness, dead assignments
constexpr int64_t OPT_GLOBAL = 32;         // data-flow versions, several passes
constexpr int64_t OPT_LOOPS = 128;         // loop optimizations (with OPT_GLOBAL)
constexpr int64_t OPT_SHARE_STACK = 256;   // stack-slot sharing in the final stage
constexpr int64_t OPT_POINTS_TO = 1024;    // points-to analysis; every variable a candidate
constexpr int64_t OPT_UNROLL = 2048;       // loop unrolling
constexpr int64_t OPT_INLINE = 4096;       // inlining and preparation for it
constexpr int64_t OPT_CROSS_MODULE = 16384; // read by the driver: cross-module mode

// Debug bits the driver itself tests.
constexpr int64_t DEBUG_OPT_TRACE = 1024;  // "Optimizing function", pass headers

// ---- driver state ------------------------------------------------------------------
struct opt_driver_state {
  uint32_t pass_changes = 0;      // bit 1: something changed; bit 2: renumber variables
  int64_t pass_count = 0;         // counted passes of the current function
  bool final_done = false;        // the final stage has run
  int label_base = 0;             // label counter after the previous optimized function
  bool warn_suspicious_loop = false;  // warn-once flags of the current function
  bool warn_weird_code = false;
  bool taskprio = false;          // attribute text holds "taskprio("
};
extern opt_driver_state opt_state;

// ---- hooks -------------------------------------------------------------------------
// Steps that other modules own.  While a hook is unset the step is skipped:
//  - label_counter: the symbol tables' label counter (read only; it sets the
//    label base at the end of optimize()).
//  - cross_module_inline: the inlining rounds before the pass loop (cross-module
//    mode with OPT_INLINE).
//  - insert_ccs, insert_loads: the set-up steps before the pass loop (several
//    condition-code registers; OPT_CSE).
//  - pass_loop: everything of the optimizing path after the set-up, which
//    does not exist yet: the pass loop (range-check conversion, num_vars, IC
//    simplification, jump_optimization, create_alias, constant propagation,
//    cse and copy propagation, loop optimizations, dead assignments), the
//    decision after each pass (constant-memcpy replacement, insert_libcalls),
//    the final stage (preparation for inlining or the call-graph step, global
//    register allocation with check_retreg, which loads the register
//    parameters, insert_saves, replace_statics, stack sharing), then the
//    label merge and the combining of constant assignments.  While it is
//    unset an optimizing mask leaves the ICs as generated, and optimize()
//    still moves the register parameters into their frame slots so that the
//    code stays correct.
struct optimizer_hooks {
  int (*label_counter)() = nullptr;
  void (*cross_module_inline)(int64_t mask, var_desc *function) = nullptr;
  void (*insert_ccs)() = nullptr;
  void (*insert_loads)() = nullptr;
  void (*pass_loop)(int64_t mask, var_desc *function) = nullptr;
};
extern optimizer_hooks opt_hook;

// ---- entry -------------------------------------------------------------------------
// Optimizes the current IC list (first_ic .. last_ic) of `function` under
// `mask` in place.  A null function is an internal error.  Without OPT_ON:
// with OPT_REGS the simple register assignment, then the parameter loading.
// Both paths end by giving every direct call without target list its callee
// as the only target and by setting the label base.
void optimize(int64_t mask, var_desc *function);

// The pieces of optimize(), for the optimizing modules and tests.
void optimizer_entry_setup(var_desc *function);          // warn-once flags, taskprio
void non_optimizing_path(int64_t mask, var_desc *function);
void complete_call_targets();                             // one-entry target lists (see below)
// The one-entry target lists that complete_call_targets() makes belong to
// their ICs like every change, use and call-target list: free_IC leaves
// them, so the owner of the list releases them before freeing the ICs.
// Releases the call-target lists of the current IC list (first_ic ..), for
// owners of the list that free its ICs themselves.
void release_call_target_lists();
