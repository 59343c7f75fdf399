// The typing entry points in the shapes the initializer module calls.
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "supp/types.h"

using namespace typing_detail;

// Types the tree in place, then decays it so that an array or function arrives as a pointer value.
// A false return can leave the tree partly typed.
bool typing_type_tree(ExprNode **tree, const type_desc *context) {
  if (!tree || !*tree) return false;
  if (!type_expression(*tree, context)) return false;
  decay(*tree);
  return true;
}

bool typing_check_assignment(ExprNode **tree, const type_desc *target) {
  if (!tree || !*tree || !target) return false;
  ExprNode *n = *tree;
  if (!check_assignment(target, n)) return false;
  // Only a constant is converted here; any other value keeps its own type even though the check
  // passed.
  if (is_constant(n) && is_scalar_code(code_of(target))) convert_constant_node(n, target->flags & ~(Q_CONST | Q_VOLATILE));
  return true;
}

// Reads the value under the tree's own type and writes it in the target's, leaving the tree
// unchanged. On false, out is not written.
bool typing_constant_value(ExprNode *tree, const type_desc *target, const_record *out) {
  if (!tree || !is_constant(tree) || !target) return false;
  int tc = code_of(target);
  // A pointer target takes a zero constant or one of pointer type; a plain integer 5 is refused.
  if (is_pointer_code(tc) && !is_zero_constant(tree) && !is_pointer_code(code_of(tree->ntyp))) return false;
  if (!is_scalar_code(tc)) return false;
  write_constant(out, target->flags, read_constant(tree->val, tree->ntyp->flags), tree->ntyp->flags);
  return true;
}

namespace {
bool static_object(const var_desc *v) {
  return v && (v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN);
}
}  // namespace

namespace {
// Declared early because the two walkers recurse into each other: this one follows pointer values,
// static_lvalue the objects they designate.
bool address_of_static(const ExprNode *n, var_desc **object, int64_t *offset);

// A static object, or a member or element of one at a constant offset.
bool static_lvalue(const ExprNode *n, var_desc **object, int64_t *offset) {
  switch (n->kind) {
    case IC_IDENTIFIER:
      if (!static_object(n->o.v)) return false;
      *object = n->o.v;
      *offset = 0;
      return true;
    case IC_DREF_STRUCT:
      // The recursion must come first: it sets the base offset that the member's offset is added
      // to.
      if (!n->left || !static_lvalue(n->left, object, offset)) return false;
      *offset += n->val.vmax;
      return true;
    case IC_FIRST_ELEMENT: return n->left && static_lvalue(n->left, object, offset);
    case IC_DREF_POINTER: return n->left && address_of_static(n->left, object, offset);
    default: return false;
  }
}

bool address_of_static(const ExprNode *n, var_desc **object, int64_t *offset) {
  switch (n->kind) {
    case IC_CAST:
      return is_pointer_code(code_of(n->ntyp)) && n->left && address_of_static(n->left, object, offset);
    case IC_ADDRESS: case IC_ADDRESS_ARRAY:
      if (!n->left || !static_lvalue(n->left, object, offset)) return false;
      *offset += n->val.vmax;
      return true;
    case IC_ADDI2P: case IC_SUBIFP: {
      // The right operand is already scaled to bytes: adding 3 to a pointer to 4-byte elements
      // arrives as 12, and IC_SUBIFP turns it into -12.
      if (!n->right || n->right->kind != IC_PCONSTANT || !address_of_static(n->left, object, offset)) return false;
      int64_t c = read_constant(n->right->val, n->right->ntyp->flags).s;
      *offset += n->kind == IC_ADDI2P ? c : -c;
      return true;
    }
    default: return false;
  }
}
}  // namespace

// Expects a typed tree. The walkers may write their outputs before failing, so locals keep the
// caller's values intact on false.
bool typing_address_constant(ExprNode *tree, var_desc **object, int64_t *offset) {
  if (!tree) return false;
  var_desc *v = nullptr;
  int64_t off = 0;
  if (!address_of_static(tree, &v, &off)) return false;
  *object = v;
  *offset = off;
  return true;
}

const type_desc *typing_type_of(ExprNode *tree) { return tree ? tree->ntyp : nullptr; }
