// Statements compiled from source text: whole functions go through the
// preprocessor, the declaration parser and the function definition, and the
// tests compare the ic1 dump and the messages.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/front_end_test.h"
#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/messages.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace stmt_test {

// The messages without the echoed source lines.
inline std::string headers(const std::string &messages) { return message_headers(messages); }

inline bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

inline size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// The last IC of a function is its exit label: the shapes before it.
inline std::string without_exit(const std::string &d) {
  const std::string exit = "L1\n";
  if (d.size() >= exit.size() && d.compare(d.size() - exit.size(), exit.size(), exit) == 0)
    return d.substr(0, d.size() - exit.size());
  return d;
}

// What the code generator hook saw of each function.
struct generated_ic {
  int code;
  int line;
};
inline std::vector<std::vector<generated_ic>> generated;

inline void record_code(FILE *, IC *first, var_desc *, int64_t) {
  std::vector<generated_ic> ics;
  for (IC *p = first; p; p = p->next) ics.push_back(generated_ic{p->code, p->line});
  generated.push_back(ics);
}

class Stmt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  void SetUp() override {
    reset_function_compilation();
    generated.clear();
    drv.ic1 = std::tmpfile();
    drv.ic2 = nullptr;
  }

  void TearDown() override {
    if (diag.raus_running) drv.ic1 = drv.out = nullptr;  // closed by raus
    reset_symbols();
    if (drv.ic1) std::fclose(drv.ic1);
    drv.ic1 = nullptr;
    if (drv.out) std::fclose(drv.out);
    drv.out = nullptr;
    codegen_hook = code_generator_hooks{};
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    raus_hook.exit_run = nullptr;
    diag_reset();
  }

  // Functions go to record_code (as the code generator would get them).
  static void capture_generated_code() {
    noasm_mode = false;
    drv.out = std::tmpfile();
    codegen_hook.gen_code = record_code;
  }

  // The class bits of the messages switched off by default that the tests
  // want to see.
  void show_message(int n) {
    enabled.push_back(n);
    enable_message(n);
  }
  static void enable_message(int n) { message_record(n)->cls &= ~MSG_SUPPRESSED; }

  // Starts another translation unit with the same options.
  void next_unit() {
    reset_symbols();
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    diag_reset();
    make_c99_messages_mandatory();
    diag.max_errors = 0;
    for (int n : enabled) enable_message(n);
    if (drv.ic1) std::fclose(drv.ic1);
    drv.ic1 = std::tmpfile();
    generated.clear();
    ended = false;
  }

  // Compiles `source` as a translation unit and returns the message headers;
  // the ic1 dump is kept in `dump`.
  std::string compile(const std::string &source) {
    label_base = new_label();
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", c99_mode ? C99_FEATURES : C89_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    try {
      parse_external_declarations();
    } catch (const run_ended &) {
      ended = true;
    }
    pp_release_unit();
    messages = headers(::testing::internal::GetCapturedStderr());
    dump = drv.ic1 && !ended ? renumbered(read_all(drv.ic1)) : "";
    return messages;
  }

  // The dump of the only function in `source`, without its "function" line;
  // errors are test failures.
  std::string ics(const std::string &source) {
    compile(source);
    EXPECT_EQ(messages, "") << source;
    size_t nl = dump.find('\n');
    return nl == std::string::npos ? dump : dump.substr(nl + 1);
  }

  // Label numbers count from the first one the unit takes (L1); temporaries
  // (shown by their address) become "tmp".
  std::string renumbered(const std::string &d) const {
    static const std::regex label("(^|\\s|\\+)L([0-9]+)"), address("\\(0x[0-9a-f]+\\)");
    std::string out;
    auto begin = std::sregex_iterator(d.begin(), d.end(), label);
    size_t last = 0;
    for (auto i = begin; i != std::sregex_iterator(); ++i) {
      out += d.substr(last, static_cast<size_t>(i->position()) - last);
      out += (*i)[1].str() + "L" + std::to_string(std::stol((*i)[2]) - label_base);
      last = static_cast<size_t>(i->position() + i->length());
    }
    out += d.substr(last);
    return std::regex_replace(out, address, "(tmp)");
  }

  std::string messages, dump;
  bool ended = false;
  int label_base = 0;
  std::vector<int> enabled;
};

}  // namespace stmt_test
