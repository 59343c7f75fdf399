// Functions compiled from source text all the way to assembly: the front
// end, the non-optimizing path and gen_code, with the output ring and its
// peephole pass writing into a temporary file.  Tests compare the text of
// single functions.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../common/front_end_test.h"
#include "../target/target_fixture.h"
#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "machines/65816/machine.h"
#include "machines/65816/peephole.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"
#include "supp/ic.h"
#include "supp/output.h"

namespace codegen_test {

inline bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

inline size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

class Codegen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pp_init_globals(); }

  void SetUp() override { pristine_options(); }

  void TearDown() override {
    if (drv.out) std::fclose(drv.out);
    drv.out = nullptr;
    codegen_hook = code_generator_hooks{};
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    raus_hook.exit_run = nullptr;
    diag_reset();
    start_target();
  }

  // Compiles `source` with the target options given and returns the whole
  // assembly text; the diagnostics are kept in `messages`.
  std::string compile(const std::string &source, const std::vector<given_option> &options = {}) {
    start_target(options);
    for (int r = 0; r <= MAXR; r++)
      if (regsa[r] == 2) regsa[r] = 0;  // as the driver does without global allocation
    reset_function_compilation();
    noasm_mode = false;
    init_output_ring();
    m65816::peephole_reset();
    drv.out = std::tmpfile();
    connect_code_generator();
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    try {
      parse_external_declarations();
    } catch (const run_ended &) {
    }
    pp_release_unit();
    messages = message_headers(::testing::internal::GetCapturedStderr());
    emit_flush(drv.out);
    return read_all(drv.out);
  }

  // The text of one function: from its label up to the stack-size line.
  std::string function(const std::string &source, const std::string &name,
                       const std::vector<given_option> &options = {}) {
    std::string text = compile(source, options);
    size_t start = text.find("_" + name + ":\n");
    if (start == std::string::npos) return "";
    size_t end = text.find("; stacksize=", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  std::string messages;
};

}  // namespace codegen_test
