// Cross-module mode: after every unit has been read, optimize the kept
// functions, find the used objects and generate them.
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/settings.h"
#include "supp/types.h"

// Drives the cross-module stages through hooks, in a fixed order: prepare functions, mark used
// objects, generate functions, then data. A hook left null skips its stage. gen_function handles a
// single function, either generating or only optimizing it.
cross_module_hooks cross_module_hook;

namespace {

constexpr int64_t TRACE_RUN = 1;
constexpr int64_t TRACE_STATIC_FUNCTIONS = 1024;
constexpr int MISSING_FUNCTION_INFO_LINE = 300;

void trace(int64_t bits, const char *text) {
  if (debug_mask & bits) fputs(text, stdout);
}

}  // namespace

void run_cross_module() {
  // raus() does not return, so in this mode none of the stages below run.
  if (wpo_mode) raus();  // the output holds the units' token streams

  trace(TRACE_RUN, "first optimizing\n");
  if (cross_module_hook.prepare_functions) cross_module_hook.prepare_functions();

  trace(TRACE_RUN, "determining used objects\n");
  if (cross_module_hook.mark_used_objects) cross_module_hook.mark_used_objects();

  // Only function output is skipped without assembly; the data hook is still called.
  if (!noasm_mode) {
    trace(TRACE_RUN, "generating external functions:\n");
    if (cross_module_hook.generate_external_functions)
      cross_module_hook.generate_external_functions(drv.out);
    trace(TRACE_STATIC_FUNCTIONS, "generating static functions\n");
    if (cross_module_hook.generate_static_functions) cross_module_hook.generate_static_functions(drv.out);
  }

  trace(TRACE_RUN, "generating vars:\n");
  if (cross_module_hook.generate_data) cross_module_hook.generate_data(drv.out);
  raus();
}

void gen_function(FILE *f, var_desc *v, int real_gen) {
  if (debug_mask & TRACE_RUN)
    printf("gen_function <%s>,f=%p,real_gen=%d\n", v->identifier, static_cast<void *>(v), real_gen);
  // Set before the checks below so that messages with an "in function" position name this
  // function.
  diag_pos.function_name = v->identifier;
  if (!v->fi) internal_error(0, MISSING_FUNCTION_INFO_LINE, "main.c");
  // Once an error has been counted, the function is neither optimized nor generated, but missing
  // function information is still reported first.
  if (diag.error_count > 0) return;
  if (real_gen) {
    if (cross_module_hook.generate_function) cross_module_hook.generate_function(f, v);
  } else {
    if (cross_module_hook.optimize_function) cross_module_hook.optimize_function(v);
  }
}
