// Helpers shared by the tests that run source text through the front end.
#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"

// Preprocessor feature words of the driver's C99 and C89 modes.
constexpr int C99_FEATURES = 0x5900F | 0x2100;
constexpr int C89_FEATURES = 0x5900F;

// Thrown by raus_hook.exit_run, so that a test goes on after the run ended.
struct run_ended : std::runtime_error {
  run_ended() : std::runtime_error("raus") {}
};
[[noreturn]] inline void throw_on_exit(int) { throw run_ended(); }

// The whole contents of a (dump) file.
inline std::string read_all(FILE *f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// The message lines of captured diagnostics: the echoed source lines (those
// starting with '>') dropped.
inline std::string message_headers(const std::string &messages) {
  std::string out;
  size_t start = 0;
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    std::string line = messages.substr(start, end - start);
    if (!line.empty() && line[0] != '>') out += line + "\n";
    start = end + 1;
  }
  return out;
}

// Once per test suite: the target's tables and the preprocessor's globals.
inline void start_front_end_suite() {
  target_init();
  pp_init_globals();
}

// Fresh state for compiling whole functions without a code generator: C99,
// no optimization, no traces, -noasm, static data not written, and the end of
// the run throwing run_ended.
inline void reset_function_compilation() {
  diag_reset();
  make_c99_messages_mandatory();
  diag.max_errors = 0;
  reset_function_definition();
  reset_declarator_state();
  reset_symbols();
  connect_front_end_stages();
  symbol_hook.emit_static_data = nullptr;
  raus_hook.exit_run = throw_on_exit;
  pragma_state_reset();
  c99_mode = true;
  optflags = 0;
  debug_mask = 0;
  noasm_mode = true;
  codegen_hook = code_generator_hooks{};
}
