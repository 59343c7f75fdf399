// The operators on type names: sizeof, __typeof, __alignof, __offsetof,
// casts and compound literals.
#include <iterator>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace parse_expr_detail {
namespace {

constexpr int MSG_COMMA_EXPECTED = 57;
constexpr int MSG_RPAREN_EXPECTED = 59;
constexpr int MSG_NOT_EVALUATED = 73;
constexpr int MSG_IDENTIFIER_EXPECTED = 76;
constexpr int MSG_LPAREN_EXPECTED = 151;
constexpr int MSG_INCOMPLETE_TYPE = 176;
constexpr int MSG_OFFSETOF_NON_STRUCT = 310;

// `_Alignof` is `__alignof` with the result type of sizeof.
enum type_operator { OP_SIZEOF, OP_TYPEOF, OP_ALIGNOF, OP_OFFSETOF, OP_STD_ALIGNOF };
const char *const type_operator_names[] = {"sizeof", "__typeof", "__alignof", "__offsetof", "_Alignof"};

int type_operator_at() {
  if (!at(tok_name)) return -1;
  for (int i = 0; i < static_cast<int>(std::size(type_operator_names)); ++i)
    if (current_token.text == type_operator_names[i]) return i;
  return -1;
}

// A type without a known size: void, an array without size, a struct or
// union without members.
bool incomplete(const type_desc *t) {
  int code = type_code_of(t->flags);
  if (code == T_VOID) return true;
  if (code == T_ARRAY) return !has_dynamic_size(t) && (t->size == 0 || incomplete(t->next));
  if (is_struct_or_union_code(code)) return !t->exact || t->exact->count == 0;
  return false;
}

ExprNode *compound_literal(type_desc *type) {
  bool automatic = nesting > 0;
  InitEntry *list = initializer(type, automatic);
  ExprNode *node = make_typed_node(NODE_COMPOUND_LITERAL, type, nullptr);
  node->cl = list;
  // The value field tells whether the initializer holds run-time elements.
  node->val = make_int_constant(init_stats.runtime_count > 0, T_INT);
  return node;
}

// The operand's type (owned by the caller) or nullptr when the operand
// expression could not be typed.  The expression is typed, never lowered,
// and not folded.
type_desc *expression_operand_type(ExprNode *operand) {
  ++typing.sizeof_depth;
  bool typed = type_expression(operand, nullptr) && operand->ntyp;
  --typing.sizeof_depth;
  type_desc *result = typed ? clone_typ(operand->ntyp) : nullptr;
  // A tree that failed its typing is left to the release rule (kept after
  // its error); a typed one is intact.
  if (typed)
    free_tree(operand);
  else
    free_expression(operand);
  return result;
}

// `( type-name )`, a compound literal, or a unary expression.
type_desc *operand_type() {
  if (!at(tok_lparen)) return expression_operand_type(unary_expression());
  advance();
  if (!starts_declaration(true)) return expression_operand_type(postfix_rest(parenthesized_expression()));
  type_desc *t = type_name();
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  if (c99_mode && at(tok_lbrace)) return expression_operand_type(postfix_rest(compound_literal(t)));
  return t;
}

int64_t operator_value(int op, const type_desc *t) {
  if (op == OP_TYPEOF) return t->flags;
  if (incomplete(t)) {
    error(MSG_INCOMPLETE_TYPE);
    return op == OP_SIZEOF ? 0 : -1;
  }
  return op == OP_SIZEOF ? type_size(t) : type_align(t);
}

ExprNode *offsetof_operator() {
  expect(tok_lparen, MSG_LPAREN_EXPECTED);
  type_desc *t = type_name();
  int64_t value = -1;
  bool aggregate = is_struct_or_union_code(type_code_of(t->flags));
  if (!aggregate) error(MSG_OFFSETOF_NON_STRUCT);
  expect(tok_comma, MSG_COMMA_EXPECTED);
  if (at(tok_name)) {
    if (aggregate && incomplete(t))
      error(MSG_INCOMPLETE_TYPE);
    else if (aggregate)
      value = member_offset(t, current_token.text.c_str());
    advance();
  } else {
    error(MSG_IDENTIFIER_EXPECTED);
  }
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  freetyp(t);
  return make_int_node(T_INT, value);
}

}  // namespace

ExprNode *sizeof_family() {
  int op = type_operator_at();
  if (op < 0) return nullptr;
  advance();
  if (op == OP_OFFSETOF) return offsetof_operator();
  int result_type = op == OP_SIZEOF || op == OP_STD_ALIGNOF ? target_size_type : T_INT;
  if (op == OP_STD_ALIGNOF) op = OP_ALIGNOF;
  type_desc *t = operand_type();
  if (!t) {
    error(MSG_NOT_EVALUATED);
    return make_int_node(result_type, op == OP_SIZEOF ? 0 : -1);
  }
  // A variable-length array has its size at run time only.
  ExprNode *node = op == OP_SIZEOF && has_dynamic_size(t) ? vla_size_expression(t, result_type)
                                                          : make_int_node(result_type, operator_value(op, t));
  freetyp(t);
  return node;
}

ExprNode *cast_or_compound_literal() {
  type_desc *t = type_name();
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  if (c99_mode && at(tok_lbrace)) return postfix_rest(compound_literal(t));
  return make_typed_node(IC_CAST, t, cast_expression());
}

}  // namespace parse_expr_detail
