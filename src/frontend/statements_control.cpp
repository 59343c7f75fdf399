// Controlling expressions and the statements built on them: if/else, while,
// do/while and for, with their constant conditions, loop layouts, labels and
// dead parts.
#include <cmath>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace stmt_detail;

namespace {

constexpr int MSG_SEMICOLON_EXPECTED = 54;
constexpr int MSG_RPAREN_EXPECTED = 59;
constexpr int MSG_LPAREN_EXPECTED = 151;
constexpr int MSG_EMPTY_IF = 135;
constexpr int MSG_IF_TYPE = 136;
constexpr int MSG_WHILE_TYPE = 140;
constexpr int MSG_EMPTY_WHILE = 141;
constexpr int MSG_FOR_TYPE = 142;
constexpr int MSG_DO_TYPE = 143;
constexpr int MSG_LOOP_ELIMINATED = 152;
constexpr int MSG_WHILE_EXPECTED = 154;
constexpr int MSG_ASSIGNMENT_IN_CONDITION = 164;

constexpr int64_t OPT_ON_BIT = LOWER_OPT_ON;  // test the condition before the loop too

bool nonzero_constant(const ExprNode *n) {
  int typf = statement_type_word(n->ntyp->flags);
  host_value v = read_constant(n->val, typf);
  if (is_float_code(type_code_of(typf))) return v.d != 0.0 || std::isnan(v.d);
  return v.u != 0;
}

bool scalar_condition(const ExprNode *n) {
  return n->ntyp && is_scalar_code(type_code_of(statement_type_word(n->ntyp->flags)));
}

// A sub-statement that is dead code: ICs are dropped until a label inside it
// makes the code reachable again.  The code after the part is dead only when
// both the code before it and the end of the part are.
struct dead_part {
  dead_part() : before(ic_suppressed) { ic_suppressed = true; }
  bool revived() const { return !ic_suppressed; }
  void end() { ic_suppressed = before && ic_suppressed; }
  bool before;
};

// The jump targets of a loop, restored when the loop ends.
struct loop_targets {
  loop_targets(int continue_label, int break_label) : saved(statements.context) {
    statements.context.continue_label = continue_label;
    statements.context.break_label = break_label;
  }
  ~loop_targets() {
    statements.context.continue_label = saved.continue_label;
    statements.context.break_label = saved.break_label;
  }
  loop_targets(const loop_targets &) = delete;
  loop_targets &operator=(const loop_targets &) = delete;
  statement_context saved;
};

void loop_body() {
  loop_weight weight;
  statement();
}

// The top label of a loop is the target of the test at its bottom, which is
// made when a label in a dead body makes the code reachable again (goto,
// case).  So it is placed in dead code too, and taken back when the body
// stays dead.
struct loop_top {
  loop_top(int number, int marks) {
    bool dead = ic_suppressed;
    ic_suppressed = false;
    emit_label(number, marks);
    ic_suppressed = dead;
    if (dead) placed_in_dead_code = last_ic;
  }
  void body_done() {
    if (placed_in_dead_code && ic_suppressed && last_ic == placed_in_dead_code) remove_IC(placed_in_dead_code);
  }
  IC *placed_in_dead_code = nullptr;
};

// The layout shared by while and for: top label L1, continue label L2
// (followed by the step of a for), exit label L3.
struct loop_layout {
  int top, next, exit;
  position header;
};

loop_layout new_loop_layout(const position &header) {
  loop_layout l;
  l.top = new_label();
  l.next = new_label();
  l.exit = new_label();
  l.header = header;
  return l;
}

void lower_step(ExprNode *step) {
  if (step) lower_expression_statement(step);
}

void eliminated_loop(const loop_layout &l, ExprNode *step) {
  error(MSG_LOOP_ELIMINATED);
  emit_branch(IC_BRA, l.exit);
  dead_part dead;
  loop_body();
  // A label inside the body makes its end reachable: from there the loop
  // goes on with the step and the (false) test.
  if (dead.revived()) {
    emit_label(l.next);
    set_position(l.header);
    lower_step(step);
  } else if (step) {
    free_expression(step);
  }
  dead.end();
  emit_label(l.exit);
}

void endless_loop(const loop_layout &l, ExprNode *step) {
  loop_top top(l.top, IC_LOOP_MARK);
  loop_body();
  top.body_done();
  emit_label(l.next);
  set_position(l.header);
  lower_step(step);
  emit_branch(IC_BRA, l.top);
  emit_label(l.exit);
}

void tested_loop(const loop_layout &l, condition &c, ExprNode *step) {
  set_position(l.header);
  // The first test is reached past the step: the continue label comes before
  // the step, the condition has a label of its own.
  bool copy = (optflags & OPT_ON_BIT) && can_copy(c.tree);
  int test = step && !copy ? new_label() : l.next;
  if (copy) lower_condition_copy(c, l.top, l.exit);
  else emit_branch(IC_BRA, test, IC_LOOP_MARK);
  loop_top top(l.top, IC_LOOP_MARK);
  loop_body();
  top.body_done();
  emit_label(l.next);
  set_position(l.header);
  lower_step(step);
  if (test != l.next) emit_label(test);
  lower_condition_last(c, l.top, l.exit);
  emit_label(l.exit);
}

// Lays out a while or for loop whose condition and step have been read.
void loop(condition &c, ExprNode *step, const position &header) {
  loop_layout l = new_loop_layout(header);
  loop_targets targets(l.next, l.exit);
  if (!c.constant) tested_loop(l, c, step);
  else if (c.value) endless_loop(l, step);
  else eliminated_loop(l, step);
}

}  // namespace

// ---- conditions -----------------------------------------------------------------------------

namespace stmt_detail {

ExprNode *parenthesized(int empty_message) {
  expect(tok_lparen, MSG_LPAREN_EXPECTED);
  ExprNode *tree = expression();
  if (!tree && empty_message) error(empty_message);
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  return tree;
}

condition examine_condition(ExprNode *tree, int type_message) {
  condition c;
  c.constant = true;
  c.value = true;
  if (!tree) return c;
  if (tree->kind == IC_MOVE && tree->right && tree->right->kind != IC_CALL) error(MSG_ASSIGNMENT_IN_CONDITION);
  if (!type_expression(tree, nullptr)) {
    free_expression(tree);
    return c;
  }
  decay(tree);  // an array or function used as a condition is its (nonzero) address
  if (!scalar_condition(tree)) {
    error(type_message);
    free_expression(tree);
    return c;
  }
  if (tree->kind == IC_CONSTANT && !tree->sidefx) {
    c.value = nonzero_constant(tree);
    free_expression(tree);
    return c;
  }
  c.constant = false;
  c.tree = tree;
  return c;
}

bool can_copy(const ExprNode *n) {
  if (!n) return true;
  // A compound literal's initializer stays with the original tree.
  if (n->kind == NODE_COMPOUND_LITERAL) return false;
  for (const ArgEntry *a = n->alist; a; a = a->next)
    if (!can_copy(a->arg)) return false;
  return can_copy(n->left) && can_copy(n->right);
}

void lower_condition_copy(const condition &c, int true_label, int false_label) {
  ExprNode *copy = copy_tree(c.tree);
  lower_expr(copy, true_label, false_label);
  free_expression(copy);
}

void lower_condition_last(condition &c, int true_label, int false_label) {
  lower_expr(c.tree, true_label, false_label);
  free_expression(c.tree);
  c.tree = nullptr;
}

// ---- if ----------------------------------------------------------------------------------------

void if_statement() {
  position header = token_position();
  advance();
  condition c = examine_condition(parenthesized(MSG_EMPTY_IF), MSG_IF_TYPE);
  int t = new_label(), f = new_label();
  bool then_dead = c.constant && !c.value, else_dead = c.constant && c.value;
  if (!c.constant) {
    set_position(header);
    lower_condition_last(c, t, f);
    emit_label(t);
  } else if (then_dead) {
    emit_branch(IC_BRA, f);
  }
  // The then part.
  bool then_revived = false;
  if (then_dead) {
    dead_part dead;
    statement();
    then_revived = dead.revived();
    dead.end();
  } else {
    statement();
  }
  bool has_else = at_word("else");
  if (!has_else) {
    if (!else_dead) emit_label(f);
    return;
  }
  advance();
  if (at_word("if")) statements.else_if = true;
  // The else part; the then part, if its end is reachable, jumps over it.
  int e = new_label();
  IC *skip = nullptr;
  if (!then_dead || then_revived) {
    emit_branch(IC_BRA, e);
    if (last_ic && last_ic->code == IC_BRA && last_ic->typf == e) skip = last_ic;
  }
  if (!else_dead) {
    emit_label(f);
    bool jumped = skip != nullptr;
    statement();
    if (jumped) emit_label(e);
    return;
  }
  // Nothing is appended to a dead else part unless a label revives it, so
  // the jump over it is still the last IC when nothing of it remains.
  dead_part dead;
  statement();
  bool else_revived = dead.revived();
  dead.end();
  if (else_revived) emit_label(e);
  else if (skip && skip == last_ic) remove_IC(skip);
}

// ---- loops -------------------------------------------------------------------------------------

void while_statement() {
  position header = token_position();
  advance();
  condition c = examine_condition(parenthesized(MSG_EMPTY_WHILE), MSG_WHILE_TYPE);
  loop(c, nullptr, header);
}

void do_statement() {
  position header = token_position();
  advance();
  int top = new_label(), exit = new_label(), next = new_label();
  loop_targets targets(next, exit);
  loop_top top_label(top, 0);
  loop_body();
  top_label.body_done();
  emit_label(next);
  condition c;
  c.constant = true;
  c.value = false;
  bool keyword = at_word("while");
  if (!keyword) error(MSG_WHILE_EXPECTED);
  // Without the keyword a condition in parentheses is still read.
  if (keyword || at_kind(tok_lparen)) {
    header = token_position();
    if (keyword) advance();
    c = examine_condition(parenthesized(MSG_EMPTY_WHILE), MSG_DO_TYPE);
  }
  set_position(header);
  if (!c.constant) lower_condition_last(c, top, exit);
  else if (c.value) emit_branch(IC_BRA, top);
  expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
  emit_label(exit);
}

void for_statement() {
  position header = token_position();
  advance();
  expect(tok_lparen, MSG_LPAREN_EXPECTED);
  bool block = false;
  if (c99_mode && starts_declaration(true)) {
    enter_block();
    block = true;
    declaration(DECL_FOR_CLAUSE);
  } else {
    ExprNode *init = prepared_expression(expression());
    if (init) {
      set_position(header);
      lower_expression_statement(init);
    }
    expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
  }
  condition c = examine_condition(expression(), MSG_FOR_TYPE);
  expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
  ExprNode *step = prepared_expression(expression());
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  loop(c, step, header);
  if (block) leave_block();
}

}  // namespace stmt_detail
