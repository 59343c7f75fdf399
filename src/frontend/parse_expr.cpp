// The precedence ladder: comma, assignment, conditional, the binary levels
// from || down to * / %, unary and postfix operators, argument lists.
#include "frontend/parse_expr.h"

#include "frontend/declaration.h"
#include "frontend/expr_node.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "supp/ic.h"

using namespace parse_expr_detail;

namespace {

// Turns tokens into untyped expression trees by recursive descent. Control runs from
// comma_expression through assignment and conditional expressions into a table-driven routine for
// the binary operators, and from there to casts, prefix operators and postfix operators. The
// routines share the current token as their only cursor: each step consumes what it has recognised
// and leaves the next token for its caller. After most syntax errors a message is given and
// parsing goes on with the tree built so far.
constexpr int MSG_COMMA_EXPECTED = 57;
constexpr int MSG_RPAREN_EXPECTED = 59;
constexpr int MSG_RBRACKET_EXPECTED = 62;
constexpr int MSG_COLON_EXPECTED = 70;
constexpr int MSG_IDENTIFIER_EXPECTED = 76;
constexpr int MSG_AND_OR_PRIORITY = 222;

// ---- binary levels, loosest first ------------------------------------------------
struct BinaryOperator {
  int token;
  int kind;
};
// Unused entries of ops are zero-filled, so count has to match the entries given, or binary_kind
// would compare tokens with them.
struct BinaryLevel {
  BinaryOperator ops[4];
  int count;
};
// The row order is the precedence, loosest first, and the row index is the level passed to
// binary_expression.
const BinaryLevel binary_levels[] = {
    {{{tok_or_or, IC_LOR}}, 1},
    {{{tok_and_and, IC_LAND}}, 1},
    {{{tok_or, IC_OR}}, 1},
    {{{tok_caret, IC_EOR}}, 1},
    {{{tok_and, IC_AND}}, 1},
    {{{tok_eq, IC_EQ}, {tok_ne, IC_NEQ}}, 2},
    {{{tok_lt, IC_LT}, {tok_le, IC_LE}, {tok_gt, IC_GT}, {tok_ge, IC_GE}}, 4},
    {{{tok_shl, IC_LSL}, {tok_shr, IC_LSR}}, 2},
    {{{tok_plus, IC_ADD}, {tok_minus, IC_SUB}}, 2},
    {{{tok_star, IC_MUL}, {tok_slash, IC_DIV}, {tok_percent, IC_MOD}}, 3},
};
constexpr int BINARY_LEVEL_COUNT = sizeof binary_levels / sizeof binary_levels[0];
// Index of the && row above; a row inserted before it has to move this too.
constexpr int LAND_LEVEL = 1;

// Node kind of the current token at a binary level, 0 if it has none there.
int binary_kind(int level) {
  const BinaryLevel &l = binary_levels[level];
  for (int i = 0; i < l.count; ++i)
    if (at(l.ops[i].token)) return l.ops[i].kind;
  // Callers take 0 as the end of a chain, so no operator in the table may have kind 0.
  return 0;
}

// Operands come from the next tighter level and the loop folds to the left: a - b - c gives
// SUB(SUB(a, b), c), and a + b * c gives ADD(a, MUL(b, c)).
ExprNode *binary_expression(int level) {
  if (level == BINARY_LEVEL_COUNT) return cast_expression();
  ExprNode *left = binary_expression(level + 1);
  bool chained = false;
  for (int kind; (kind = binary_kind(level)) != 0;) {
    advance();
    left = make_node(kind, left, binary_expression(level + 1));
    // Limits the message below to an unparenthesized && chain. In (a && b) || c the parentheses
    // arrive as one finished operand, so chained stays false; a || b && c is silent because no ||
    // follows the chain.
    chained = true;
  }
  // `a && b || c`: the && chain directly followed by || at the same level.
  if (level == LAND_LEVEL && chained && at(tok_or_or)) error(MSG_AND_OR_PRIORITY);
  return left;
}

// ---- assignment operators -------------------------------------------------------
struct AssignmentOperator {
  int token;
  int kind;  // operator of a compound assignment; IC_MOVE for `=`
};
const AssignmentOperator assignment_operators[] = {
    {tok_assign, IC_MOVE},  {tok_star_eq, IC_MUL}, {tok_slash_eq, IC_DIV}, {tok_percent_eq, IC_MOD},
    {tok_plus_eq, IC_ADD},  {tok_minus_eq, IC_SUB}, {tok_shl_eq, IC_LSL}, {tok_shr_eq, IC_LSR},
    {tok_and_eq, IC_AND},   {tok_caret_eq, IC_EOR}, {tok_or_eq, IC_OR},
};

int assignment_kind() {
  for (const AssignmentOperator &op : assignment_operators)
    if (at(op.token)) return op.kind;
  return 0;
}

// ---- postfix ----------------------------------------------------------------------
ExprNode *subscript(ExprNode *base) {
  advance();
  ExprNode *index = comma_expression();
  expect(tok_rbracket, MSG_RBRACKET_EXPECTED);
  // a[i] is built as *(a + i). Which operand is the pointer is not looked at here, so i[a] takes
  // the same path.
  return make_node(IC_DREF_POINTER, make_node(IC_ADD, base, index), nullptr);
}

ExprNode *call(ExprNode *function) {
  advance();
  ExprNode *node = make_node(IC_CALL, function, nullptr);
  if (at(tok_rparen)) {
    advance();
    return node;
  }
  ArgEntry *tail = nullptr;
  for (;;) {
    append_argument(node, tail, assignment_expression());
    if (at(tok_rparen)) {
      advance();
      return node;
    }
    if (at(tok_comma)) {
      advance();
      // For f(a,) the missing argument is reported, and the parenthesis still ends the call.
      if (!at(tok_rparen)) continue;
      error(MSG_RPAREN_EXPECTED);
      advance();
      return node;
    }
    // For f(a b) this reports the missing comma, and the loop then takes b as the second argument.
    error(MSG_COMMA_EXPECTED);
    // Go on as if the comma had been there while an argument can follow.
    if (!starts_expression()) return node;
  }
}

ExprNode *member(ExprNode *object) {
  advance();
  const char *name = "";
  // Declared outside the branch because name points into it until the node is made.
  std::string text;
  if (at(tok_name)) {
    // Copied before advance(), which replaces the current token.
    text = current_token.text;
    name = text.c_str();
    advance();
  } else {
    error(MSG_IDENTIFIER_EXPECTED);
  }
  return make_node(IC_DREF_STRUCT, object, make_name_node(IC_MEMBER, name));
}

}  // namespace

// ---- the interface ---------------------------------------------------------------

ExprNode *expression() {
  skip_white();
  if (!starts_expression()) return nullptr;
  return comma_expression();
}

// Assignment groups to the right through the recursion: a = b = c gives MOVE(a, MOVE(b, c)). The
// left side is read as a conditional expression, which is wider than C's grammar, so whether it
// can be assigned to is not decided here.
ExprNode *assignment_expression() {
  NestingGuard guard;
  ExprNode *left = conditional_expression();
  int kind = assignment_kind();
  if (!kind) return left;
  advance();
  ExprNode *right = assignment_expression();
  if (kind == IC_MOVE) return make_node(IC_MOVE, left, right);
  // The operator node shares the left operand with the assignment.
  return make_node(IC_SETADD, left, make_node(kind, left, right));
}

// The middle operand may contain commas, while the last one is again a conditional, so a ? b : c ?
// d : e groups as a ? b : (c ? d : e). COND has only two operand slots, hence the COLON node that
// carries both results.
ExprNode *conditional_expression() {
  skip_white();
  ExprNode *condition = binary_expression(0);
  if (!at(tok_question)) return condition;
  advance();
  ExprNode *middle = comma_expression();
  expect(tok_colon, MSG_COLON_EXPECTED);
  // Taken only once a ? was seen, since only then does this routine recurse into itself.
  NestingGuard guard;
  ExprNode *last = conditional_expression();
  return make_node(IC_COND, condition, make_node(IC_COLON, middle, last));
}

namespace parse_expr_detail {

// Argument lists call assignment_expression instead, so that a comma there separates arguments.
ExprNode *comma_expression() {
  ExprNode *left = assignment_expression();
  while (at(tok_comma)) {
    advance();
    left = make_node(IC_SEQUENCE, left, assignment_expression());
  }
  return left;
}

ExprNode *cast_expression() {
  NestingGuard guard;
  if (!at(tok_lparen)) return unary_expression();
  advance();
  // The parenthesis is already consumed, and both routines below expect to start after it.
  if (starts_declaration(true)) return cast_or_compound_literal();
  // This path bypasses unary_expression, so postfix operators are picked up here; without it
  // (p)[i] would stop after the parenthesis.
  return postfix_rest(parenthesized_expression());
}

ExprNode *unary_expression() {
  NestingGuard guard;
  struct Prefix {
    int token, kind;
  };
  static const Prefix prefixes[] = {
      {tok_minus, IC_NEG}, {tok_not, IC_NEGATE},       {tok_tilde, IC_NOT},
      {tok_and, IC_ADDRESS}, {tok_star, IC_DREF_POINTER}, {tok_plus, NODE_UNARY_PLUS},
  };
  for (const Prefix &p : prefixes)
    if (at(p.token)) {
      advance();
      // The operand is a cast expression, so -(int)x and -*p both work, the latter as
      // NEG(DREF_POINTER(p)). Postfix operators bind tighter, as they are consumed further down.
      return make_node(p.kind, cast_expression(), nullptr);
    }
  if (at(tok_plus_plus) || at(tok_minus_minus)) {
    // The kind is fixed before advance() moves past the operator token.
    int kind = at(tok_plus_plus) ? IC_PREINC : IC_PREDEC;
    advance();
    // A compound literal is a postfix expression too (`++(int){0}`); the
    // cast level recognises it, and a cast there is left to the typing.
    ExprNode *operand = at(tok_lparen) ? cast_expression() : unary_expression();
    return make_node(kind, operand, nullptr);
  }
  if (ExprNode *special = sizeof_family()) return special;
  return postfix_rest(primary_expression());
}

ExprNode *postfix_rest(ExprNode *node) {
  for (;;) {
    if (at(tok_lbracket)) {
      node = subscript(node);
    } else if (at(tok_lparen)) {
      node = call(node);
    } else if (at(tok_dot)) {
      node = member(node);
    } else if (at(tok_arrow)) {
      // p->m becomes (*p).m, so later stages see a single form of member access.
      node = member(make_node(IC_DREF_POINTER, node, nullptr));
    } else if (at(tok_plus_plus) || at(tok_minus_minus)) {
      node = make_node(at(tok_plus_plus) ? IC_POSTINC : IC_POSTDEC, node, nullptr);
      advance();
    } else {
      return node;
    }
  }
}

ExprNode *parenthesized_expression() {
  ExprNode *inner = comma_expression();
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  return inner;
}

}  // namespace parse_expr_detail
