// Shared set-up of the symbol-table tests: the real 65816 tables, a clean
// nesting state, the unused-variable warnings switched on, and builders for
// types and variables that hand ownership to the symbol tables.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

class Symbols : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool started = false;
    if (!started) {
      target_init();
      started = true;
    }
  }
  void SetUp() override {
    diag_reset();
    diag.max_errors = 0;
    warn_handler("=64");
    warn_handler("=65");
    debug_mask = 0;
    cross_module = false;
    symbol_hook = symbol_hooks{};
    init_external_identifiers(1000);
    reset_symbols();
  }
  void TearDown() override {
    debug_mask = 0;
    // Nothing the test left open may warn into the next test's output.
    diag.max_errors = 0;
    cross_module = false;
    testing::internal::CaptureStderr();
    reset_symbols();
    testing::internal::GetCapturedStderr();
    symbol_hook = symbol_hooks{};
    diag_pos.function_name = "shouldn't happen!";
  }

 public:
  static type_desc *type(int flags, type_desc *next = nullptr) {
    type_desc *t = new_typ();
    t->flags = flags;
    t->next = next;
    return t;
  }
  static type_desc *array_of(int64_t n, int element) {
    type_desc *t = type(T_ARRAY, type(element));
    t->size = n;
    return t;
  }
  static type_desc *function_type() { return type(T_FUNCTION, type(T_INT)); }
  static var_desc *var(const char *name, int storage_class, int flags = T_INT) {
    return add_var(name, type(flags), storage_class, nullptr);
  }
  // Enters file scope and then `depth` more levels.
  static void open_levels(int depth) {
    enter_file_scope();
    for (int i = 0; i < depth; ++i) enter_block();
  }
};

// Output of a piece of code on standard output.
template <class F>
std::string stdout_of(F code) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  code();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

template <class F>
std::string stderr_of(F code) {
  fflush(stderr);
  testing::internal::CaptureStderr();
  code();
  fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

// Names of the variables of a list, joined with spaces.
inline std::string names_of(const var_desc *v) {
  std::string s;
  for (; v; v = v->next) {
    if (!s.empty()) s += ' ';
    s += v->identifier;
  }
  return s;
}
