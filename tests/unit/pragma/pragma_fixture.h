// A small symbol table behind the lookup hooks, the target's register names,
// and clean diagnostic and pragma state for every test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

struct test_symbols {
  std::vector<var_desc *> vars;  // nesting 0: file scope
  // The lookup hooks are lambdas without captures, so they reach the running test's table through
  // this pointer. SetUp has to set it before a hook is called.
  inline static test_symbols *current = nullptr;

  // Name and type are fresh allocations for each variable because clear frees both. The returned
  // pointer stays valid when the vector grows, since the vector holds pointers and not records.
  var_desc *add(const char *name, int type_word, int nesting = 0) {
    var_desc *v = new_var_record(nesting, 1, "t.c", nullptr);
    v->identifier = mystrdup(name);
    v->vtyp = new_typ();
    v->vtyp->flags = type_word;
    vars.push_back(v);
    return v;
  }
  // Inner declarations hide outer ones: search from the newest.
  var_desc *find(const char *name, bool file_scope_only) const {
    for (auto it = vars.rbegin(); it != vars.rend(); ++it)
      if ((!file_scope_only || (*it)->nesting == 0) && std::strcmp((*it)->identifier, name) == 0) return *it;
    return nullptr;
  }
  void clear() {
    for (var_desc *v : vars) {
      // fi is null for variables without a record, and free_fi accepts that.
      free_fi(v->fi);
      freetyp(v->vtyp);
      myfree(v->identifier);
      myfree(v->vattr);
      myfree(v);
    }
    vars.clear();
  }
};

class PragmaTest : public ::testing::Test {
 protected:
  test_symbols syms;
  // Copied at construction, before SetUp replaces hooks, so TearDown also undoes hooks that a test
  // installs itself.
  function_info_hooks saved_hooks = fi_hook;

  void SetUp() override {
    static bool target_started = false;
    // The target is started once per process. The flag is set only when target_init returns 1, so
    // a failed start is tried again by the next test.
    if (!target_started) target_started = target_init() == 1;
    diag_reset();
    diag_pos.replaying_tokens = true;  // short message headers
    pragma_state_reset();
    debug_mask = 0;
    optflags = 0;
    test_symbols::current = &syms;
    fi_hook.find_var = [](const char *n) { return test_symbols::current->find(n, false); };
    fi_hook.find_ext_var = [](const char *n) { return test_symbols::current->find(n, true); };
  }
  void TearDown() override {
    debug_mask = 0;  // no traces from freeing
    // Runs before the hooks are restored, so records are still freed through the hooks that the
    // test installed.
    syms.clear();
    fi_hook = saved_hooks;
    pragma_state_reset();
    warning_stack_reset();
    diag_reset();
    optflags = 0;
  }

  var_desc *function(const char *name, const char *vattr = nullptr) {
    // The type word is T_FUNCTION alone, with no return type behind it, which is enough for
    // lookups and attributes.
    var_desc *v = syms.add(name, T_FUNCTION);
    if (vattr) v->vattr = mystrdup(vattr);
    return v;
  }
  // Output of handle_pragma on standard output (traces, pfi).
  static std::string pragma_stdout(const char *text) {
    ::testing::internal::CaptureStdout();
    handle_pragma(text);
    return ::testing::internal::GetCapturedStdout();
  }
  static std::string pragma_stderr(const char *text) {
    ::testing::internal::CaptureStderr();
    handle_pragma(text);
    return ::testing::internal::GetCapturedStderr();
  }
  static std::string attributes_stderr(var_desc *v) {
    ::testing::internal::CaptureStderr();
    apply_function_attributes(v);
    return ::testing::internal::GetCapturedStderr();
  }
  static std::string printed(const function_info *fi) {
    ::testing::internal::CaptureStdout();
    print_fi(stdout, fi);
    return ::testing::internal::GetCapturedStdout();
  }
  // Pair names are accepted as well. An unknown name gives 0, so a misspelt register in a test
  // would silently select bit 0.
  static int reg(const char *name) { return register_by_name(name, false); }
};
