// The optimizer's entry: set-up, the choice between the optimizing and the
// non-optimizing path, and the steps both paths end with.
#include <cstdio>
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"
#include "machines/target.h"

opt_driver_state opt_state;
optimizer_hooks opt_hook;

namespace {

const char *name_of(const var_desc *v) { return v->identifier ? v->identifier : ""; }

bool has_taskprio(const var_desc *function) {
  return function->vattr && std::strstr(function->vattr, "taskprio(") != nullptr;
}

// Temporaries that the optimizer creates are placed at the current level's
// frame offset; the variables of closed inner blocks below the frame's
// high-water mark stay in the ICs, so the level starts above them.
void reserve_frame_for_temporaries() {
  int64_t gap = max_frame_size() - frame_offset(nesting);
  if (gap > 0) grow_frame(gap);
}

// Everything before the pass loop, then the loop itself (a test or a tool
// may put its own loop in opt_hook.pass_loop).
void optimizing_path(int64_t mask, var_desc *function) {
  if (debug_mask & DEBUG_OPT_TRACE) std::printf("\nOptimizing function %s\n", name_of(function));
  reserve_frame_for_temporaries();
  if (cross_module && (mask & OPT_INLINE) && opt_hook.cross_module_inline)
    opt_hook.cross_module_inline(mask, function);
  if (multiple_ccs) opt_hook.insert_ccs ? opt_hook.insert_ccs() : insert_ccs();
  if (mask & OPT_CSE) opt_hook.insert_loads ? opt_hook.insert_loads() : insert_loads();
  if (!(mask & OPT_GLOBAL)) max_opt_passes = 1;
  if (opt_hook.pass_loop) opt_hook.pass_loop(mask, function);
  else run_pass_loop(mask, function);
}

}  // namespace

void optimizer_entry_setup(var_desc *function) {
  opt_state.parameters_loaded = false;
  opt_state.warn_suspicious_loop = true;
  opt_state.warn_weird_code = true;
  opt_state.taskprio = has_taskprio(function);
}

void non_optimizing_path(int64_t mask, var_desc * /* function: the simple path needs no more than the ICs */) {
  register_parameter params[MAXR + 1];
  int count = begin_parameter_registers(params, MAXR + 1);
  if (mask & OPT_REGS) simple_regs(params, count);
  do_load_parms(params, count);
}

void complete_call_targets() {
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code != IC_CALL || p->call_cnt != 0) continue;
    if ((p->q1.flags & (OP_VAR | DREFOBJ)) != OP_VAR || !p->q1.v) continue;
    myfree(p->call_list);
    p->call_list = static_cast<varlist *>(mymalloc(sizeof(varlist)));
    p->call_list[0] = varlist{p->q1.v, 0};
    p->call_cnt = 1;
  }
}

void release_call_target_lists() {
  for (IC *p = first_ic; p; p = p->next) {
    myfree(p->call_list);
    p->call_list = nullptr;
    p->call_cnt = 0;
  }
}

void optimize(int64_t mask, var_desc *function) {
  if (!function) ierror(0);
  optimizer_entry_setup(function);
  // Without the optimizer the front end's layout, in which sibling blocks
  // share their slots, is final.
  if (mask & OPT_ON) {
    optimizing_path(mask, function);
    opt_state.frame_size = layout_frame(function, first_ic, max_frame_size());
  } else {
    non_optimizing_path(mask, function);
    opt_state.frame_size = max_frame_size();
  }
  complete_call_targets();
  if (opt_hook.label_counter) opt_state.label_base = opt_hook.label_counter();
}
