// libFuzzer target of the declaration parser: the input is a translation
// unit, preprocessed and parsed as kelp does it.  The end of the run (raus)
// throws back into the target instead of ending the process, so fatal
// messages are ordinary outcomes.  Run it with -close_fd_mask=2.
#include <cstdint>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/pragma.h"
#include "preprocessor/preprocessor.h"

namespace {

struct run_ended {};

void throw_at_exit(int) { throw run_ended{}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  target_init();
  pp_init_globals();
  connect_initializer_hooks();
  raus_hook.close_all_blocks = close_all_blocks;
  raus_hook.exit_run = throw_at_exit;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  diag_reset();
  diag.max_errors = 0;
  reset_symbols();
  pragma_state_reset();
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
