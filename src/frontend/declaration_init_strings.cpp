// Address constants that point into string literals, or into compound
// literals at file scope: the literal becomes a nameless static object
// initialized with its list, whose address the static data then refers to.
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "machines/target.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

InitEntry *copy_characters(const InitEntry *list) {
  InitEntry *head = nullptr, **tail = &head;
  for (; list; list = list->next) {
    auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
    *e = *list;
    e->tree = nullptr;
    e->other = nullptr;
    e->next = nullptr;
    *tail = e;
    tail = &e->next;
  }
  return head;
}

void refer_to(ExprNode *literal, var_desc *v) {
  v->flags |= V_DEFINED | V_ADDRESS_TAKEN;
  literal->o = operand{};
  literal->o.flags = VARADR;
  literal->o.v = v;
}

// The static variable holding a string literal, made on first use.
var_desc *string_variable(ExprNode *string) {
  if (string->o.v) return string->o.v;
  var_desc *v = add_var("", clone_typ(string->ntyp), SC_STATIC, copy_characters(string->cl));
  refer_to(string, v);
  return v;
}

// A compound literal outside any function has static storage: its object
// takes over the literal's list, made on first use.
var_desc *compound_literal_variable(ExprNode *literal) {
  if (literal->o.v) return literal->o.v;
  if (nesting > 0) return nullptr;  // automatic inside functions
  var_desc *v = add_var("", clone_typ(literal->ntyp), SC_STATIC, literal->cl);
  literal->cl = nullptr;
  refer_to(literal, v);
  return v;
}

var_desc *literal_variable(ExprNode *n) {
  if (!n || !n->ntyp) return nullptr;
  if (n->kind == IC_STRING) return string_variable(n);
  if (n->kind == NODE_COMPOUND_LITERAL) return compound_literal_variable(n);
  return nullptr;
}

bool constant_offset(const ExprNode *n, int64_t *value) {
  if (!n || !n->ntyp || (n->kind != IC_PCONSTANT && n->kind != IC_CONSTANT)) return false;
  load_constant(&n->val, n->ntyp->flags);
  *value = mirrors.vmax;
  return true;
}

bool literal_address(ExprNode *n, var_desc **object, int64_t *offset) {
  if (!n) return false;
  switch (n->kind) {
    case IC_CAST:
      return n->ntyp && is_pointer_code(type_code_of(n->ntyp->flags)) && literal_address(n->left, object, offset);
    case IC_ADDRESS_ARRAY:
    case IC_ADDRESS:
      *object = literal_variable(n->left);
      *offset = n->val.vmax;
      return *object != nullptr;
    case IC_ADDI2P:
    case IC_SUBIFP: {
      int64_t c;
      if (!constant_offset(n->right, &c) || !literal_address(n->left, object, offset)) return false;
      *offset += n->kind == IC_ADDI2P ? c : -c;
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool static_address_constant(ExprNode *tree, var_desc **object, int64_t *offset) {
  if (!tree) return false;
  if (init_hooks.address_constant && init_hooks.address_constant(tree, object, offset) && *object) return true;
  var_desc *v = nullptr;
  int64_t off = 0;
  if (!literal_address(tree, &v, &off)) return false;
  *object = v;
  *offset = off;
  return true;
}
