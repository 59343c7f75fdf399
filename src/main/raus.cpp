// The end of every run.
#include <cstdlib>

#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/settings.h"
#include "supp/output.h"

raus_hooks raus_hook;

namespace {

// Takes the pointer by reference and nulls it, so closing the same file a second time does
// nothing.
void close_file(FILE *&f) {
  if (f) fclose(f);
  f = nullptr;
}

void print_error_count() {
  if (diag.error_count > 0)
    fprintf(stderr, "%d error%s found!\n", diag.error_count, diag.error_count > 1 ? "s" : "");
}

}  // namespace

void close_run_files() {
  finish_unit_files();
  close_file(drv.cmd);
  close_output(drv.out);
  close_output(drv.ic1);
  close_output(drv.ic2);
}

void raus() {
  diag.raus_running = true;
  if (debug_mask) printf("raus()\n");
  bool ended_inside_declaration = !diag.outside_declaration;
  if (ended_inside_declaration) fputs("unexpected end of file\n", stderr);
  print_error_count();
  if (debug_info && drv.out) debug_info_end(drv.out);
  if (raus_hook.close_all_blocks) raus_hook.close_all_blocks();
  if (!wpo_mode) target_finish(drv.out);
  if (drv.out) emit_flush(drv.out);
  int counted = diag.error_count;
  close_run_files();
  // A failed write of an output file is known only now.
  if (diag.error_count > counted) print_error_count();
  fflush(stdout);
  int status = diag.error_count == 0 && !ended_inside_declaration ? 0 : 1;
  if (raus_hook.exit_run) raus_hook.exit_run(status);
  std::exit(status);
}
