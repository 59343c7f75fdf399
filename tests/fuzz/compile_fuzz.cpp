// libFuzzer target of the whole compiler: preprocessor, parser, optimizer,
// code generator and the output ring with its peephole pass, writing the
// assembly to /dev/null.  The first two bytes are the optimizer mask, the
// third picks target options (memory model, float format, short calls, no
// peephole); the rest is the translation unit, which may include the C
// library's headers and the helpers of tests/programs.  The end of the run
// (raus) throws back into the target; an internal error (message 158)
// aborts, so it counts as a crash.  Run it with -close_fd_mask=3.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"
#include "supp/output.h"

namespace {

struct run_ended {};

void throw_at_exit(int) { throw run_ended{}; }

constexpr int64_t CROSS_MODULE_BIT = 16384;
constexpr int64_t GLOBAL_REGISTERS_BIT = 2;

// Target options the third byte switches on, one bit each.
constexpr const char *chosen_target_options[] = {"mtiny", "mhuge", "ieee", "sc",
                                                 "no-peephole", "ptr24", "msfp4", "no-rax"};

void choose_target_options(uint8_t bits) {
  for (option_desc &o : target_options) o.kind &= ~OPT_GIVEN;
  for (int b = 0; b < 8; b++) {
    if (!(bits & (1 << b))) continue;
    for (option_desc &o : target_options)
      if (std::string(o.name) == chosen_target_options[b]) o.kind |= OPT_GIVEN;
  }
}

// The steps of the driver's start between the options and the first unit.
void start_code_generator() {
  target_init();
  for (int r = 0; r <= MAXR; r++) {
    simple_regsa[r] = regsa[r];
    if (!(optflags & GLOBAL_REGISTERS_BIT) && regsa[r] == 2) regsa[r] = 0;
  }
  if (align_arguments == 0) align_arguments = maxalign;
  for (int t = 0; t <= MAX_TYPE; t++)
    if (align[t] == 0) align[t] = 1;
  init_output_ring();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  pp_init_globals();
  connect_front_end_stages();
  raus_hook.close_all_blocks = close_all_blocks;
  raus_hook.exit_run = throw_at_exit;
  c99_mode = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3) return 0;
  optflags = (data[0] | data[1] << 8) & ~CROSS_MODULE_BIT;
  choose_target_options(data[2]);
  std::string text(reinterpret_cast<const char *>(data) + 3, size - 3);
  diag_reset();
  diag.max_errors = 0;
  reset_symbols();
  pragma_state_reset();
  // A run that ended inside a function body leaves the function current
  // (the process would have exited there).
  reset_function_definition();
  typing.sizeof_depth = 0;
  reset_declarator_state();
  start_code_generator();
  drv.out = fopen("/dev/null", "w");
  data_output = drv.out;
  try {
    pp_start_unit_text(text.data(), text.size(), "fuzz.c", 0x5900F | 0x2100);
    add_include_dir(KELP_INCLUDE_DIR);
    add_include_dir(KELP_PROGRAMS_DIR);  // the helpers the seed programs include
    for (const std::string &m : predefined_macros()) define_from_text(m.c_str());
    token_stream_start_unit(nullptr, "fuzz.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    parse_external_declarations();
    raus();
  } catch (const run_ended &) {
  }
  if (drv.out) fclose(drv.out);
  drv.out = nullptr;
  data_output = nullptr;
  pp_release_unit();
  return 0;
}
