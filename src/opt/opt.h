// The optimizer's single entry optimize(), the bits of the -O mask, the
// driver state kept across the functions of a run and the steps of the
// optimizing path that the driver owns (pass loop, final stage, library
// calls, the set-up steps).
#pragma once
#include <cstdint>

struct var_desc;
struct IC;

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
  int64_t mask = 0;               // mask of the function being optimized
  bool parameters_loaded = false; // the final stage placed the parameter loads
  int64_t frame_size = 0;         // frame of the optimized function, for the code generator
};
extern opt_driver_state opt_state;

// ---- hooks -------------------------------------------------------------------------
// Steps that other modules own, or that a test replaces:
//  - label_counter: the symbol tables' label counter (read only; it sets the
//    label base at the end of optimize()).
//  - cross_module_inline: the inlining rounds before the pass loop (cross-module
//    mode with OPT_INLINE); skipped while unset.
//  - insert_ccs, insert_loads, pass_loop: replace the built-in set-up steps
//    and the pass loop (run_pass_loop) when set.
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
// as the only target and by setting the label base.  The frame size for the
// code generator is left in opt_state.frame_size: with OPT_ON the frame laid
// out anew after register allocation (layout_frame), else the front end's.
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

// ---- the optimizing path (opt_*.cpp) --------------------------------------------------
struct flowgraph;
// The pass loop with its decisions, the final stage, the label merge and
// the combining of constant stores (opt_passes.cpp).
void run_pass_loop(int64_t mask, var_desc *function);
// The one-time steps after the passes have settled (opt_final.cpp).
void final_stage(int64_t mask, var_desc *function);
// Operations the target performs through runtime routines become calls;
// returns the number of converted ICs (opt_libcalls.cpp).
int insert_libcalls(flowgraph *graph);
bool needs_libcall(const IC *p);
// Set-up steps before the pass loop (opt_setup.cpp).
void insert_loads();
void insert_ccs();
// Local variables of a non-recursive function become static.
void replace_statics(var_desc *function);
// The frame after register allocation (opt_frame.cpp): the automatic
// variables that the ICs from `first` on still keep in memory get new,
// packed offsets; returns the frame size they need.  Returns `declared`, the
// front end's size, and leaves every offset alone for a function with
// variable-length arrays, or when some variable is reached in a way the ICs
// do not show (an access outside its bytes, a size known only at run time).
int64_t layout_frame(var_desc *function, IC *first, int64_t declared);
