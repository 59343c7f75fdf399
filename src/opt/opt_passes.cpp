// The pass loop of the optimizing path: the analyses and transformations of
// one pass in their order, the decision after each pass (constant block
// copies, library calls, the final stage, the pass limit) and the steps
// after the loop.
#include <cstdio>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/alias.h"
#include "opt/cp.h"
#include "opt/av.h"
#include "opt/cse.h"
#include "opt/flow.h"
#include "opt/loop.h"
#include "opt/opt.h"
#include "opt/rd.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

constexpr int MSG_MORE_PASSES = 172;

bool tracing() { return debug_mask & DEBUG_OPT_TRACE; }

const char *name_of(const var_desc *v) { return v->identifier ? v->identifier : ""; }

void trace_graph(flowgraph *graph) {
  if (tracing()) print_flowgraph(graph);
}

// The state of one run of the loop.
struct pass_loop_state {
  int64_t mask = 0;
  var_desc *function = nullptr;
  int64_t counted = 0;        // j: counted passes so far
  flowgraph *graph = nullptr;
  bool alias = false;         // change/use lists exist for graph
  bool final_ran = false;     // the final stage has run at least once
};

void drop_alias(pass_loop_state &s) {
  if (s.alias && s.graph) free_alias(s.graph);
  s.alias = false;
}

void build_alias(pass_loop_state &s) {
  drop_alias(s);
  create_alias(s.graph, s.mask);
  s.alias = true;
}

void drop_graph(pass_loop_state &s) {
  drop_alias(s);
  if (s.graph) free_flowgraph(s.graph);
  s.graph = nullptr;
}

void rebuild_graph(pass_loop_state &s) {
  drop_graph(s);
  s.graph = jump_optimization();
}

void note(bool changed) {
  if (changed) opt_state.pass_changes |= 1;
}

// Steps 3 to 8: the variables, the simplification, the flow graph and the
// alias information every pass starts with.
void start_pass(pass_loop_state &s, int64_t t) {
  opt_state.pass_changes = 0;
  release_variable_tables();
  if (tracing()) std::printf("\noptimizer (function %s) pass %d\n", name_of(s.function), int(t));
  if (!multiple_ccs) note(range_check_conversion());
  num_vars();
  note(simplify_ics());
  rebuild_graph(s);
  build_alias(s);
  if (debug_mask & 2048) print_vi();
}

void constant_propagation(pass_loop_state &s) {
  if (!(s.mask & OPT_CONSTPROP)) return;
  uint32_t r = constant_propagation_pass(s.graph, s.mask);
  opt_state.pass_changes |= r;
  drop_graph(s);
  if (r & 2) {
    if (tracing()) std::printf("must repeat num_vars()\n");
    release_variable_tables();
    if (!multiple_ccs) note(range_check_conversion());
    num_vars();
  }
  note(simplify_ics());
  rebuild_graph(s);
  build_alias(s);
}

// A transformation created variables: they get their numbers.
void renumber_variables() {
  if (tracing()) std::printf("must repeat num_vars\n");
  release_variable_tables();
  num_vars();
}

void common_subexpressions(const pass_loop_state &s) {
  if (!(s.mask & OPT_CSE)) return;
  if (early_eff_ics && !no_eff_ics) mark_effective_ics(first_ic);
  for (bool again = true; again;) {
    int r = local_cse_step(s.graph);
    opt_state.pass_changes |= uint32_t(r);
    if (r) renumber_variables();
    uint32_t c = local_copy_cycle(s.graph);
    opt_state.pass_changes |= c;
    again = r != 0 || c != 0;
  }
  if (!(s.mask & OPT_GLOBAL)) return;
  int r = global_cse_step(s.graph);
  opt_state.pass_changes |= uint32_t(r);
  if (r) {
    renumber_variables();
    opt_state.pass_changes |= local_copy_cycle(s.graph);
  }
  opt_state.pass_changes |= global_copy_step(s.graph);
}

void loop_optimizations(pass_loop_state &s) {
  if (!(s.mask & OPT_GLOBAL) || !(s.mask & OPT_LOOPS)) return;
  if (!no_eff_ics) mark_effective_ics(first_ic);
  opt_state.pass_changes |= loop_optimizations(s.graph, s.mask);
  rebuild_graph(s);
}

void dead_code(pass_loop_state &s, int64_t t) {
  if (s.mask & OPT_DEADCODE) {
    build_alias(s);
    active_vars(s.graph);
    trace_graph(s.graph);
    if (t <= max_opt_passes) {
      int r = dead_assignments(s.graph);
      if (tracing()) std::printf("dead_assignments returned %d\n", r);
      opt_state.pass_changes |= uint32_t(r);
    }
  } else if ((s.mask & OPT_REGS) && t >= max_opt_passes) {
    build_alias(s);
    active_vars(s.graph);
  }
}

// ---- the decision after a pass -------------------------------------------------------

enum class step { maybe_last, libcalls, continue_final, final, end_of_pass };

step first_step(pass_loop_state &s, int64_t t) {
  if (opt_state.pass_changes) {
    s.counted = t;
    return opt_state.final_done ? step::continue_final : step::maybe_last;
  }
  if (replace_const_memcpy(s.graph)) {
    opt_state.pass_changes |= 1;
    return opt_state.final_done ? step::continue_final : step::maybe_last;
  }
  s.counted = t;
  return opt_state.final_done ? step::final : step::libcalls;
}

step libcall_step(pass_loop_state &s) {
  if (insert_libcalls(s.graph) > 0) {
    opt_state.pass_changes |= 1;
    s.counted--;
    return step::continue_final;
  }
  return opt_state.pass_changes ? step::continue_final : step::final;
}

void decide(pass_loop_state &s, int64_t t) {
  step n = first_step(s, t);
  while (n != step::end_of_pass) {
    switch (n) {
      case step::maybe_last:
        opt_state.final_done = false;
        n = s.counted < max_opt_passes ? step::end_of_pass : step::libcalls;
        break;
      case step::libcalls: n = libcall_step(s); break;
      case step::continue_final:
        opt_state.final_done = true;
        n = s.counted >= max_opt_passes ? step::final : step::end_of_pass;
        break;
      case step::final:
        drop_alias(s);
        final_stage(s.mask, s.function);
        s.final_ran = true;
        opt_state.final_done = true;
        n = step::end_of_pass;
        break;
      case step::end_of_pass: break;
    }
  }
}

// End of pass: whether another pass follows.
bool next_pass(pass_loop_state &s) {
  drop_graph(s);
  release_variable_tables();
  if (!opt_state.pass_changes) return false;
  if (s.counted < max_opt_passes) return true;
  if (s.mask & OPT_GLOBAL) error(MSG_MORE_PASSES, long(max_opt_passes));
  return false;
}

// Operations that still need a runtime routine (a rewrite after the last
// conversion made one) are converted on a graph of their own.
void convert_remaining_libcalls() {
  if (diag.error_count > 0) return;  // the function is not generated
  bool any = false;
  for (IC *p = first_ic; p && !any; p = p->next) any = needs_libcall(p);
  if (!any) return;
  flowgraph *graph = construct_flowgraph();
  insert_libcalls(graph);
  free_flowgraph(graph);
}

void mark_effective() {
  if (!no_eff_ics) {
    mark_effective_ics(first_ic);
    return;
  }
  for (IC *p = first_ic; p; p = p->next) p->marks &= ~EFF_IC;
}

// print_flowgraph prints the liveness sets through the numbering's printer.
void print_sets(FILE *f, int family, const bvtype *set) {
  if (family == 0) print_variable_set(f, set);
  if (family == 1) print_rd(f, set);
  if (family == 3) print_cp(f, set);
  if (family == 2) print_expression_set(f, set);
}

}  // namespace

void run_pass_loop(int64_t mask, var_desc *function) {
  flow_hook.print_set = print_sets;
  pass_loop_state s;
  s.mask = mask;
  s.function = function;
  opt_state.mask = mask;
  opt_state.pass_count = 0;
  opt_state.final_done = false;
  for (;;) {
    int64_t t = s.counted + 1;
    start_pass(s, t);
    constant_propagation(s);
    common_subexpressions(s);
    loop_optimizations(s);
    dead_code(s, t);
    decide(s, t);
    opt_state.pass_count = s.counted;
    if (!next_pass(s)) break;
  }
  if (!s.final_ran) final_stage(mask, function);
  convert_remaining_libcalls();
  merge_unreferenced_labels();
  combine_const_assignments();
  mark_effective();
}
