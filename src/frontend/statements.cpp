// The statement dispatcher, compound statements, expression statements, the
// statement state of a function body, and the helpers the statement files
// share (tokens, positions, labels and branches, loop weights).
#include "frontend/statements.h"

#include <cstdio>
#include <cstring>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/keywords.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

statement_state statements;

namespace {

constexpr int MSG_SEMICOLON_EXPECTED = 54;
constexpr int MSG_OPERAND_EXPECTED = 76;  // "identifier expected", as for a missing operand
constexpr int MSG_LBRACE_EXPECTED = 157;
constexpr int MSG_NO_EFFECT = 153;
constexpr int MSG_KEYWORD = 216;
constexpr int MSG_TOO_DEEPLY_NESTED = 9;  // fatal

// Statements inside each other (if (a) if (b) ..., nested blocks are limited
// by the symbol tables already): beyond this the stack would not hold the
// recursion of the parser and the lowering behind it.
constexpr int MAX_STATEMENT_NESTING = 4000;

// Weights stop growing here, so that use counts cannot overflow.
constexpr int64_t MAX_LOOP_WEIGHT = 1000000000000LL;

// A label was parsed: the statement after it follows at the same level
// (label chains are long in generated code, so they do not recurse).
bool label_parsed = false;

struct statement_depth {
  statement_depth() {
    if (++statements.depth > MAX_STATEMENT_NESTING) {
      int depth = statements.depth;
      statements.depth = 0;  // the fatal message ends the run
      error(MSG_TOO_DEEPLY_NESTED, depth);
    }
  }
  ~statement_depth() {
    if (statements.depth > 0) --statements.depth;
  }
  statement_depth(const statement_depth &) = delete;
  statement_depth &operator=(const statement_depth &) = delete;
};

using namespace stmt_detail;

void expression_statement() {
  ExprNode *parsed = expression();
  if (!parsed && !at_kind(tok_semicolon)) {
    // Nothing here starts a statement (a stray token, or what follows a statement whose
    // ';' is missing): the unit is rejected, and parsing goes on past the token.
    error(MSG_OPERAND_EXPECTED);
    if (!at_kind(tok_rbrace) && !end_of_input) advance();
    return;
  }
  ExprNode *tree = prepared_expression(parsed);
  if (tree) lower_expression_statement(tree);
  expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
}

// A name that is no statement keyword: a label, or the start of an
// expression statement.
void name_statement() {
  char name[IDENTIFIER_BUFFER_SIZE];
  copy_identifier(name, false);
  // sizeof may begin an expression; every other keyword is out of place here.
  if (is_keyword(name) && std::strcmp(name, "sizeof") != 0) {
    error(MSG_KEYWORD, name);
    advance();
    return;
  }
  Token saved;
  save_token(saved);
  advance();
  if (at_kind(tok_colon)) {
    advance();
    labeled_statement(name);
    return;
  }
  push_back(saved);
  expression_statement();
}

bool keyword_statement() {
  struct entry {
    const char *word;
    void (*parse)();
  };
  static const entry table[] = {
      {"if", if_statement},         {"switch", switch_statement},     {"for", for_statement},
      {"while", while_statement},   {"do", do_statement},             {"goto", goto_statement},
      {"continue", continue_statement}, {"break", break_statement},   {"return", return_statement},
      {"case", case_label},         {"default", default_label},
  };
  for (const entry &e : table) {
    if (current_token.text == e.word) {
      e.parse();
      return true;
    }
  }
  return false;
}

void block_statement() {
  enter_block();
  compound_statement();
  leave_block();
}

bool mixed_declarations() { return c99_mode; }

void one_statement() {
  skip_white();
  if (end_of_input) return;
  set_position(token_position());
  int kind = front_end_kind(current_token.kind);
  if (kind == tok_lbrace) block_statement();
  else if (kind == tok_semicolon) advance();
  else if (kind == tok_name && !keyword_statement()) name_statement();
  else if (kind != tok_name) expression_statement();
}

}  // namespace

// ---- the helpers the statement files share ------------------------------------------------

namespace stmt_detail {

bool at_kind(int kind) {
  skip_white();
  return !end_of_input && front_end_kind(current_token.kind) == kind;
}

bool at_word(const char *word) {
  skip_white();
  return !end_of_input && current_token.kind == tok_name && current_token.text == word;
}

void advance() {
  next_token();
  skip_white();
}

bool accept(int kind) {
  if (!at_kind(kind)) return false;
  advance();
  return true;
}

void expect(int kind, int message) {
  if (!accept(kind)) error(message);
}

position token_position() {
  skip_white();
  return position{static_cast<int>(current_token_line), current_token_file};
}

void set_position(const position &p) {
  current_line = p.line;
  current_file = p.file;
}

void emit_branch(int code, int label, int marks) {
  IC *p = new_IC();
  p->code = code;
  p->typf = label;
  p->marks = marks;
  append_ic(p);
}

void emit_label(int label, int marks) {
  if (ic_suppressed) return;
  IC *p = new_IC();
  p->code = IC_LABEL;
  p->typf = label;
  p->marks = marks;
  append_ic(p);
}

void emit_reachable_label(int label) {
  ic_suppressed = false;
  emit_label(label);
}

int statement_type_word(int flags) {
  int code = type_code_of(flags);
  if (code == T_ENUM) code = T_INT;
  return code | (flags & Q_UNSIGNED);
}

int ic_type_word(const type_desc *t) { return t ? statement_type_word(t->flags) : T_INT; }

loop_weight::loop_weight() : saved(current_weight) {
  if (current_weight <= MAX_LOOP_WEIGHT / 10) current_weight *= 10;
}

loop_weight::~loop_weight() { current_weight = saved; }

ExprNode *prepared_expression(ExprNode *tree) {
  if (!tree) return nullptr;
  // The value is not used: the increment need not keep the old one.
  if (tree->kind == IC_POSTINC) tree->kind = IC_PREINC;
  else if (tree->kind == IC_POSTDEC) tree->kind = IC_PREDEC;
  if (!type_expression(tree, nullptr)) {
    free_expression(tree);
    return nullptr;
  }
  if (debug_mask & DEBUG_STATEMENT_TREES) print_tree(stdout, tree);
  if (!tree->sidefx) {
    error(MSG_NO_EFFECT);
    free_expression(tree);
    return nullptr;
  }
  return tree;
}

void lower_expression_statement(ExprNode *tree) {
  lower_void(tree);
  free_expression(tree);
}

void statement_after_label() { label_parsed = true; }

}  // namespace stmt_detail

// ---- statements ------------------------------------------------------------------------

void statement() {
  statement_depth depth;
  for (;;) {
    label_parsed = false;
    one_statement();
    if (!label_parsed) return;
    // A label directly before `}` labels nothing.
    if (at_kind(tok_rbrace) || end_of_input) return;
  }
}

void compound_statement() {
  if (!accept(tok_lbrace)) error(MSG_LBRACE_EXPECTED);
  bool statements_seen = false;
  for (;;) {
    skip_white();
    if (end_of_input) return;
    if (at_kind(tok_rbrace)) break;
    if ((!statements_seen || mixed_declarations()) && starts_declaration(true)) {
      declaration(DECL_BLOCK);
      continue;
    }
    statements_seen = true;
    statement();
  }
  // The brace that ends a function body ends an external declaration: the
  // end of input may follow it.  Pragmas after it belong to file scope and
  // to what follows, so they wait until the function has been handed off.
  if (nesting == 1) {
    diag.outside_declaration = true;
    next_token();
  } else {
    advance();
  }
}

void start_function_statements() {
  statements.context = statement_context{};
  statements.result_pointer = nullptr;
  statements.else_if = false;
  statements.depth = 0;
  ic_suppressed = false;
  current_weight = 1;
}

void set_result_pointer(var_desc *pointer) { statements.result_pointer = pointer; }

void connect_statement_hooks() {
  symbol_hook.reset_labels = reset_labels;
  symbol_hook.check_labels = check_labels;
}
