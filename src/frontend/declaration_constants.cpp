// Constant expressions of declarations: array dimensions (constant or
// variable length), bit-field widths, enumerators and __mask values.
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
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

// A run-time dimension of a parameter (`int m[n][n]`): the prototype scope
// ends before any code exists, so the level's count is a placeholder that
// keeps the (untyped) size expression; a definition evaluates it on entry
// (evaluate_parameter_dimensions).  Placeholders are shared by every copy of
// the type and live as long as the run.
struct parameter_dimension {
  var_desc record{};
  ExprNode *size = nullptr;
};
// Never destroyed: types may refer to the placeholders until the run ends.
auto &parameter_dimensions = *new std::unordered_map<const var_desc *, std::unique_ptr<parameter_dimension>>;

// The names of an untyped tree belong to the level they were read at; the
// kept copy takes file-level copies (the prototype scope closes soon).
void keep_names(ExprNode *n) {
  for (; n; n = n->right) {
    if (n->identifier && n->identifier[0])
      n->identifier = add_file_identifier(n->identifier, static_cast<int>(std::strlen(n->identifier)));
    for (ArgEntry *a = n->alist; a; a = a->next) keep_names(a->arg);
    keep_names(n->left);
  }
}

void parameter_dimension_placeholder(type_desc *node, ExprNode *untyped_size) {
  keep_names(untyped_size);
  auto d = std::make_unique<parameter_dimension>();
  d->record.identifier = empty_identifier;
  d->record.storage_class = SC_AUTO;
  d->record.index = -1;
  d->record.vtyp = nullptr;
  d->size = untyped_size;
  node->size = 0;
  node->dsize = &d->record;
  parameter_dimensions.emplace(&d->record, std::move(d));
}

void evaluate_dimensions_of(type_desc *t) {
  for (; t; t = t->next) {
    if (!t->dsize) continue;
    auto it = parameter_dimensions.find(t->dsize);
    if (it == parameter_dimensions.end()) continue;
    ExprNode *size = copy_tree(it->second->size);
    folded f = fold(size);
    if (!f.typed || !f.integer) {
      release(f);
      t->dsize = nullptr;
      t->size = 1;
      continue;
    }
    variable_length(t, f.tree);
  }
}

}  // namespace

void evaluate_parameter_dimensions(var_desc *parameter) {
  if (parameter && parameter->vtyp) evaluate_dimensions_of(parameter->vtyp);
}

namespace decl_detail {

bool integer_constant_expression(int64_t *value, bool *side_effects) {
  folded f = fold(conditional_expression());
  *value = f.constant ? f.value : 0;
  if (side_effects) *side_effects = f.side_effects;
  release(f);
  return f.constant;
}

void read_array_size(type_desc *node) {
  ExprNode *raw = assignment_expression();
  ExprNode *untyped = raw && in_prototype_scope() && c99_mode ? copy_tree(raw) : nullptr;
  folded f = fold(raw);
  if (f.constant) {
    if (f.side_effects) error(60);
    node->size = f.value;
    if (f.value <= 0) {
      error(61);
      node->size = 1;
    }
    release(f);
    if (untyped) free_expression(untyped);
    return;
  }
  node->size = 1;
  if (untyped && (!f.tree || !f.typed || !f.integer)) {
    free_expression(untyped);
    untyped = nullptr;
  }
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
    release(f);
    if (untyped) parameter_dimension_placeholder(node, untyped);
    else node->size = 0;  // as [*]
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
