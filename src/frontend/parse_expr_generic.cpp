// Generic selections: `_Generic ( expression , type-name : expression , ...
// default : expression )`.  The controlling expression is typed and never
// evaluated; the association whose type is compatible with its type (after
// lvalue conversion) is the result, in place of the whole selection.  The
// keyword is reserved in every language mode, so it is accepted in all of
// them.
#include "frontend/declaration.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "main/diag.h"
#include "supp/types.h"

namespace parse_expr_detail {
namespace {

constexpr int MSG_RPAREN_EXPECTED = 59;
constexpr int MSG_COLON_EXPECTED = 70;
constexpr int MSG_INVALID_OPERAND_TYPE = 98;
constexpr int MSG_MULTIPLE_DEFAULTS = 139;
constexpr int MSG_LPAREN_EXPECTED = 151;

// The type of the controlling expression after lvalue conversion (arrays and
// functions decayed, top-level qualifiers dropped); nullptr when it could not
// be typed.  The tree is released.
type_desc *controlling_type(ExprNode *tree) {
  if (!tree) return nullptr;
  ++typing.sizeof_depth;
  bool typed = type_expression(tree, nullptr) && tree->ntyp;
  if (typed) decay(tree);
  --typing.sizeof_depth;
  type_desc *t = typed && tree->ntyp ? clone_typ(tree->ntyp) : nullptr;
  if (typed) free_tree(tree);
  else free_expression(tree);
  if (t) t->flags &= ~(Q_CONST | Q_VOLATILE | Q_RESTRICT | Q_STRINGCONST);
  return t;
}

// Plain, signed and unsigned char are three types; the other integer types
// are the same with and without `signed`.
bool same_character_types(const type_desc *a, const type_desc *b) {
  for (; a && b; a = a->next, b = b->next)
    if (type_code_of(a->flags) == T_CHAR && type_code_of(b->flags) == T_CHAR && ((a->flags ^ b->flags) & Q_SIGNED))
      return false;
  return true;
}

bool selects(const type_desc *control, const type_desc *association) {
  return control && association && same_character_types(control, association) &&
         decl_detail::compatible_types(control, association);
}

void release(ExprNode *tree) {
  if (tree) free_expression(tree);
}

}  // namespace

ExprNode *generic_selection() {
  advance();  // `_Generic`
  expect(tok_lparen, MSG_LPAREN_EXPECTED);
  type_desc *control = controlling_type(assignment_expression());
  ExprNode *chosen = nullptr, *fallback = nullptr;
  bool default_seen = false;
  while (at(tok_comma)) {
    advance();
    bool is_default = at(tok_name) && current_token.text == "default";
    type_desc *t = nullptr;
    if (is_default) advance();
    else t = type_name();
    expect(tok_colon, MSG_COLON_EXPECTED);
    ExprNode *e = assignment_expression();
    if (is_default) {
      if (default_seen) error(MSG_MULTIPLE_DEFAULTS);
      default_seen = true;
      release(fallback);
      fallback = e;
    } else if (!chosen && selects(control, t)) {
      chosen = e;
    } else {
      release(e);
    }
    freetyp(t);
  }
  expect(tok_rparen, MSG_RPAREN_EXPECTED);
  if (chosen) release(fallback);
  else chosen = fallback;
  if (!chosen) {
    // No association for the type, and no default: go on with a zero.
    if (control) error(MSG_INVALID_OPERAND_TYPE);
    chosen = make_int_node(T_INT, 0);
  }
  freetyp(control);
  return chosen;
}

}  // namespace parse_expr_detail
