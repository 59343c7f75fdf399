// libFuzzer target of the front end: the input is a translation unit,
// preprocessed, parsed, typed and lowered to ICs as kelp does it (function
// bodies included, without a code generator).  The first byte picks the
// optimizer mask, which changes how ICs are made.  The end of the run (raus)
// throws back into the target instead of ending the process, so fatal
// messages are ordinary outcomes.  Run it with -close_fd_mask=3.
#include <cstdint>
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

namespace {

struct run_ended {};

void throw_at_exit(int) { throw run_ended{}; }

// No optimizer; simple register assignment; optimizer on (temporaries,
// inline copies); inlining as well.
constexpr int64_t masks[] = {0, 1, 2, 4098};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  target_init();
  pp_init_globals();
  connect_front_end_stages();
  noasm_mode = true;
  raus_hook.close_all_blocks = close_all_blocks;
  raus_hook.exit_run = throw_at_exit;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  optflags = masks[data[0] % 4];
  std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  diag_reset();
  diag.max_errors = 0;
  reset_symbols();
  pragma_state_reset();
  // A run that ended inside a function body leaves the function current
  // (the process would have exited there).
  reset_function_definition();
  typing.sizeof_depth = 0;
  reset_declarator_state();
  try {
    pp_start_unit_text(text.data(), text.size(), "fuzz.c", 0x5900F | 0x2100);
    token_stream_start_unit(nullptr, "fuzz.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    parse_external_declarations();
    close_all_blocks();
  } catch (const run_ended &) {
  }
  pp_release_unit();
  return 0;
}
