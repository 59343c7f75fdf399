// String literals (with merge-strings), compound literals, the scratch
// operands of the lowering, and the hooks through which the initializer
// module lowers automatic initializers.
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace lower_detail;

namespace {

// String variables made at file scope with merge-strings, by their bytes.
// An entry is reused only while its variable is still declared (a new unit
// or a reset of the symbol tables frees them).
std::unordered_map<std::string, std::vector<var_desc *>> merged_strings;

std::string characters_of(const ExprNode *s) {
  std::string key(reinterpret_cast<const char *>(&s->ntyp->size), sizeof s->ntyp->size);
  for (const InitEntry *e = s->cl; e; e = e->next) key += static_cast<char>(e->val.vchar);
  return key;
}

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

bool still_declared(const var_desc *v) {
  for (const var_desc *x = first_var(0); x; x = x->next)
    if (x == v) return true;
  return false;
}

var_desc *find_merged(const ExprNode *s) {
  auto it = merged_strings.find(characters_of(s));
  if (it == merged_strings.end()) return nullptr;
  std::vector<var_desc *> &candidates = it->second;
  while (!candidates.empty()) {
    if (still_declared(candidates.back())) return candidates.back();
    candidates.pop_back();  // freed with an earlier file scope
  }
  return nullptr;
}

var_desc *new_string_variable(const ExprNode *s) {
  int saved = nesting;
  if (merge_strings) nesting = 0;  // shared by the whole unit
  var_desc *v = add_var("", clone_typ(s->ntyp), SC_STATIC, copy_characters(s->cl));
  nesting = saved;
  v->flags |= V_DEFINED | V_ADDRESS_TAKEN;
  if (merge_strings) merged_strings[characters_of(s)].push_back(v);
  return v;
}

void lower_initializer(ExprNode *tree, const type_desc *target, operand *result) {
  if (target && is_scalar_code(type_code_of(target->flags))) lower_value(tree, target->flags);
  else lower_expr(tree, 0, 0);
  *result = tree->o;
}

void initializer_bitfield(var_desc *v, int64_t offset, const type_desc *unit_type, int bit_offset, int bit_width,
                          const operand *value) {
  operand container{};
  container.flags = OP_VAR;
  container.v = v;
  container.val.vmax = offset;
  // The initializer cleared the unit (or copied a template without this field) first.
  store_bitfield_into(&container, value, bit_width, bit_offset, unit_type->flags, nullptr, true);
}

}  // namespace

namespace lower_detail {

operand scratch_operand(int typf) { return new_scratch(typf, nullptr); }

operand temporary_operand(const type_desc *t) { return new_scratch_temporary(t->flags, t); }

void lower_string(ExprNode *n) {
  var_desc *v = n->o.v;
  if (!v && merge_strings) v = find_merged(n);
  if (!v) v = new_string_variable(n);
  n->o = operand{};
  n->o.flags = OP_VAR;
  n->o.v = v;
}

void lower_compound_literal(ExprNode *n) {
  var_desc *v = new_temporary(n->ntyp->flags, n->ntyp);
  v->clist = n->cl;
  init_automatic(v);
  v->clist = nullptr;
  n->o = operand{};
  n->o.flags = OP_VAR;
  n->o.v = v;
}

}  // namespace lower_detail

void release_result(const operand *o) { release_scratch(o); }

void connect_lowering_hooks() {
  init_hooks.lower = lower_initializer;
  init_hooks.store_bitfield = initializer_bitfield;
}
