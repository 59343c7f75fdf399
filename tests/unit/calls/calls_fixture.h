// Set-up of the scratch-register and call tests: the real 65816 tables, a
// function scope (level 1) with fresh register state, a small builder for
// types, variables and typed trees, and the IC dump of what was generated.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "ic/calls.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

constexpr int64_t OPTIMIZER_ON = 2;  // bit of the -O mask

class Calls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool started = false;
    if (!started) {
      target_init();
      for (int r = 0; r <= MAXR; r++)  // as the driver does without the global allocator
        if (regsa[r] == 2) regsa[r] = 0;
      connect_scratch_hooks();
      started = true;
    }
  }
  void SetUp() override {
    diag_reset();
    diag.max_errors = 0;
    debug_mask = 0;
    optflags = 0;
    double_push = false;
    typing = typing_state{};
    symbol_hook = symbol_hooks{};
    init_external_identifiers(1000);
    reset_symbols();
    enter_file_scope();
    enter_block();  // the function's level
    first_ic = last_ic = nullptr;
    reset_scratch_registers();
  }
  void TearDown() override {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    for (ExprNode *t : trees) free_tree(t);
    trees.clear();
    testing::internal::CaptureStderr();
    reset_symbols();
    testing::internal::GetCapturedStderr();
    optflags = 0;
    debug_mask = 0;
    double_push = false;
    for (int &p : scratch.priority) p = 0;
  }

  // ---- types and variables ----
  static type_desc *ty(int flags, type_desc *next = nullptr) {
    type_desc *t = new_typ();
    t->flags = flags;
    t->next = next;
    return t;
  }
  // Function type; `prototype` false makes an old-style type, `variadic`
  // leaves out the closing void of a prototype.
  static type_desc *function(type_desc *ret, std::vector<type_desc *> params, bool prototype = true,
                             bool variadic = false) {
    int count = prototype ? static_cast<int>(params.size()) + (variadic ? 0 : 1) : 0;
    struct_desc *sd = add_sd(new_struct_desc(count), T_FUNCTION);
    for (int i = 0; i < count; ++i) {
      struct_member &m = sd->members[i];
      m.identifier = empty_identifier;
      m.type = i < static_cast<int>(params.size()) ? params[i] : ty(T_VOID);
      m.align = 1;
    }
    for (type_desc *p : params)
      if (!prototype) freetyp(p);
    set_sd_complete(sd);
    type_desc *t = ty(T_FUNCTION, ret);
    t->exact = sd;
    return t;
  }
  static var_desc *global(const char *name, type_desc *t) { return add_var(name, t, SC_EXTERN, nullptr); }
  static var_desc *local(const char *name, type_desc *t) { return add_var(name, t, SC_AUTO, nullptr); }

  // ---- trees ----
  static ExprNode *id(const char *name) {
    ExprNode *n = new_node(IC_IDENTIFIER, nullptr, nullptr);
    n->identifier = add_identifier(name, static_cast<int>(std::strlen(name)));
    return n;
  }
  static ExprNode *num(int64_t v, int typf = T_INT) {
    ExprNode *n = new_node(IC_CONSTANT, nullptr, nullptr);
    n->ntyp = ty(typf);
    n->val = make_int_constant(v, typf);
    return n;
  }
  static ExprNode *op(int kind, ExprNode *l, ExprNode *r = nullptr) { return new_node(kind, l, r); }
  static ExprNode *call(ExprNode *f, std::vector<ExprNode *> args) {
    ExprNode *n = op(IC_CALL, f);
    for (ExprNode *a : args) add_argument(n, a);
    return n;
  }
  // Types and lowers a tree as a value (kept for freeing).
  ExprNode *lower(ExprNode *tree) {
    trees.push_back(tree);
    fflush(stderr);
    testing::internal::CaptureStderr();
    int ok = type_expression(tree, nullptr);
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok) << messages;
    if (ok) lower_expr(tree, 0, 0);
    return tree;
  }

  // ---- the generated ICs ----
  static std::string dump() {
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    print_ic_list(f, first_ic);
    std::fclose(f);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  // The IC codes in list order.
  static std::vector<int> codes() {
    std::vector<int> v;
    for (IC *p = first_ic; p; p = p->next) v.push_back(p->code);
    return v;
  }
  static int count_of(int code) {
    int n = 0;
    for (IC *p = first_ic; p; p = p->next) n += p->code == code;
    return n;
  }
  static IC *find_ic(int code, int nth = 0) {
    for (IC *p = first_ic; p; p = p->next)
      if (p->code == code && nth-- == 0) return p;
    return nullptr;
  }
  static int reg(const char *name) {
    for (int r = 1; r <= MAXR; r++)
      if (std::strcmp(regnames[r], name) == 0) return r;
    return 0;
  }
  static void append_reg_op(int code, int typf, int r) {  // an IC that writes register r
    IC *p = new_IC();
    p->code = code;
    p->typf = typf;
    p->q1.flags = OP_CONST;
    p->q1.val = make_int_constant(1, typf);
    p->z.flags = OP_REG | OP_SCRATCH;
    p->z.reg = r;
    append_ic(p);
  }

  std::vector<ExprNode *> trees;
};
