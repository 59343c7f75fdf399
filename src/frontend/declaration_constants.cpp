// Constant expressions of declarations: array dimensions (constant or
// variable length), bit-field widths, enumerators and __mask values.
#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/types.h"

vla_dimension_fn vla_dimension_hook = nullptr;

namespace {

// A typed expression's integer value, when it is a constant.
struct folded {
  ExprNode *tree = nullptr;
  bool typed = false;
  bool constant = false;
  bool side_effects = false;
  bool integer = false;  // typed with an integer (or enumeration) type
  int64_t value = 0;
};

// A tree that typing accepted is intact and can always be released; after a
// typing error the expression module decides.
void release(const folded &f) {
  if (!f.tree) return;
  if (f.typed) free_tree(f.tree);
  else free_expression(f.tree);
}

folded fold(ExprNode *e) {
  folded f;
  f.tree = e;
  if (!e) return f;
  f.typed = type_expression(e, nullptr) != 0;
  f.side_effects = e->sidefx != 0;
  if (f.typed && e->ntyp) {
    int c = type_code_of(e->ntyp->flags);
    f.integer = is_integer_code(c) || c == T_ENUM;
  }
  f.constant = f.typed && constant_integer(e, &f.value);
  return f;
}

// The run-time element count of a variable-length array level: a new unnamed
// automatic size_t variable that the size expression is stored into.
void variable_length(type_desc *node, ExprNode *size) {
  var_desc *count = add_var("", decl_detail::new_type(target_size_type, nullptr), SC_AUTO, nullptr);
  node->dsize = count;
  node->size = 0;
  if (vla_dimension_hook) vla_dimension_hook(count, size);
  else free_tree(size);
}

}  // namespace

namespace decl_detail {

bool integer_constant_expression(int64_t *value, bool *side_effects) {
  folded f = fold(conditional_expression());
  *value = f.constant ? f.value : 0;
  if (side_effects) *side_effects = f.side_effects;
  release(f);
  return f.constant;
}

void read_array_size(type_desc *node) {
  folded f = fold(assignment_expression());
  if (f.constant) {
    if (f.side_effects) error(60);
    node->size = f.value;
    if (f.value <= 0) {
      error(61);
      node->size = 1;
    }
    release(f);
    return;
  }
  node->size = 1;
  if (!f.tree || !f.typed) {
    if (!f.tree) error(19);
    release(f);
    return;
  }
  if (!f.integer) {  // a run-time count must be an integer as well
    error(19);
    release(f);
    return;
  }
  if (in_prototype_scope()) {
    node->size = 0;  // as [*]: the parameter becomes a pointer
    release(f);
  } else if (!c99_mode) {
    error(19);
    release(f);
  } else if (current_nesting() <= 0) {
    error(315);
    release(f);
  } else {
    variable_length(node, f.tree);
  }
}

}  // namespace decl_detail
