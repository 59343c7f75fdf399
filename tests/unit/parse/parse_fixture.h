// Set-up of the expression parser tests: source text through the real
// preprocessor and token stream into the parser, and a compact printed form
// of the trees ("(add a 1)") to compare shapes and constant values.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"
#include "supp/initlist.h"
#include "supp/types.h"

constexpr int PARSE_TEST_FEATURES = 0x5900F | 0x2100;

class Parse : public ::testing::Test {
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
    // Warnings of the parser that are off by default.
    warn_handler("=212");
    warn_handler("=222");
    debug_mask = 0;
    c99_mode = true;
    ansi_mode = false;
    no_binary_constants = false;
    unsigned_char = false;
    init_external_identifiers(1000);
    reset_symbols();
    enter_file_scope();
  }
  void TearDown() override {
    if (tree) free_tree(tree);
    tree = nullptr;
    if (started_unit) pp_release_unit();
    started_unit = false;
    testing::internal::CaptureStderr();
    reset_symbols();
    testing::internal::GetCapturedStderr();
    c99_mode = true;
    ansi_mode = false;
    no_binary_constants = false;
    unsigned_char = false;
  }

  // Makes `text` the parser's input with the first token current.
  void start(const std::string &text) {
    if (started_unit) pp_release_unit();
    pp_init_globals();
    pp_start_unit_text(text.data(), text.size(), "t.c", PARSE_TEST_FEATURES);
    token_stream_start_unit(nullptr, nullptr, nullptr, nullptr);
    started_unit = true;
    next_token();
    skip_white();
  }

  // Declarations before the expression (read with the real declaration parser).
  void declare(const std::string &text) {
    start(text);
    messages = capture([] { parse_external_declarations(); });
  }

  // Parses `text` as one full expression; the tree stays in `tree`, the
  // messages in `messages`.  Returns the printed tree.
  std::string parse(const std::string &text, ExprNode *(*routine)() = expression) {
    if (tree) free_tree(tree);
    start(text);
    messages = capture([&] { tree = routine(); });
    return show(tree);
  }

  // The same without capturing the messages (death tests capture them).
  void parse_uncaptured(const std::string &text) {
    start(text);
    tree = expression();
  }

  template <class F>
  static std::string capture(F code) {
    fflush(stderr);
    testing::internal::CaptureStderr();
    code();
    fflush(stderr);
    return testing::internal::GetCapturedStderr();
  }

  bool said(const std::string &text) const { return messages.find(text) != std::string::npos; }
  // Number of diagnostics in `messages` (each has one positioned header).
  int message_count() const {
    int n = 0;
    for (size_t at = 0; (at = messages.find(" in line ", at)) != std::string::npos; ++at) ++n;
    return n;
  }

  // Constant value of a kind-47 node, read in its own type.
  static int64_t value_of(const ExprNode *n) {
    load_constant(&n->val, n->ntyp->flags);
    return (n->ntyp->flags & Q_UNSIGNED) ? static_cast<int64_t>(mirrors.vumax) : mirrors.vmax;
  }
  static double float_of(const ExprNode *n) {
    load_constant(&n->val, n->ntyp->flags);
    return mirrors.vldouble;
  }

  // Identifiers and members print as their names, constants as their value,
  // strings quoted, other nodes as (kind operands...).
  static std::string show(const ExprNode *n) {
    if (!n) return "-";
    switch (n->kind) {
      case IC_IDENTIFIER: case IC_MEMBER: return n->identifier;
      case IC_CONSTANT:
        if (is_float_code(type_code_of(n->ntyp->flags))) return std::to_string(float_of(n));
        return std::to_string(value_of(n));
      case IC_STRING: {
        std::string s = "\"";
        for (const InitEntry *e = n->cl; e && e->next; e = e->next) s += static_cast<char>(e->val.vchar);
        return s + "\"";
      }
      default: break;
    }
    std::string s = "(";
    s += n->kind == NODE_COMPOUND_LITERAL ? "literal" : node_kind_name(n->kind);
    if (n->left) s += " " + show(n->left);
    if (n->right) s += " " + show(n->right);
    for (const ArgEntry *a = n->alist; a; a = a->next) s += " " + show(a->arg);
    return s + ")";
  }

  ExprNode *tree = nullptr;
  std::string messages;
  bool started_unit = false;
};
