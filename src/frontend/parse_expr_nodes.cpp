// Construction of the parser's nodes, and the release of finished trees.
#include <cstring>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace parse_expr_detail {

ExprNode *make_node(int kind, ExprNode *left, ExprNode *right) { return new_node(kind, left, right); }

ExprNode *make_constant(int typf, const const_record &value) {
  ExprNode *n = new_node(IC_CONSTANT, nullptr, nullptr);
  n->ntyp = new_typ();
  n->ntyp->flags = typf;
  n->val = value;
  return n;
}

ExprNode *make_int_node(int typf, int64_t value) { return make_constant(typf, make_int_constant(value, typf)); }

ExprNode *make_name_node(int kind, const char *name) {
  ExprNode *n = new_node(kind, nullptr, nullptr);
  n->identifier = add_identifier(name, static_cast<int>(strlen(name)));
  return n;
}

// Kind 48: array of char (wchar_t when wide) of length (characters + 1),
// marked as a string constant, with every character and the final zero in
// its constant list.
ExprNode *make_string_node(const std::vector<uint32_t> &chars, bool wide) {
  int char_type = wide ? WCHAR_TYPE : unsigned_char ? (T_CHAR | Q_UNSIGNED) : T_CHAR;
  ExprNode *n = new_node(IC_STRING, nullptr, nullptr);
  n->ntyp = new_typ();
  n->ntyp->flags = T_ARRAY | Q_STRINGCONST;
  n->ntyp->size = static_cast<int64_t>(chars.size()) + 1;
  n->ntyp->next = new_typ();
  n->ntyp->next->flags = char_type;
  InitEntry **tail = &n->cl;
  for (size_t i = 0; i <= chars.size(); ++i) {
    auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
    *e = InitEntry{};
    int64_t c = i < chars.size() ? static_cast<int64_t>(chars[i]) : 0;
    e->val = make_int_constant(c, char_type);
    e->idx = static_cast<int64_t>(i);
    *tail = e;
    tail = &e->next;
  }
  return n;
}

ExprNode *make_typed_node(int kind, type_desc *type, ExprNode *left) {
  ExprNode *n = new_node(kind, left, nullptr);
  n->ntyp = type;
  return n;
}

void append_argument(ExprNode *call, ArgEntry *&tail, ExprNode *argument) {
  auto *a = static_cast<ArgEntry *>(mymalloc(sizeof(ArgEntry)));
  *a = ArgEntry{argument, nullptr};
  if (tail)
    tail->next = a;
  else
    call->alist = a;
  tail = a;
}

}  // namespace parse_expr_detail

namespace {

// Errors counted when free_expression last looked.
int errors_at_last_release = 0;
// Trees kept after an error: reachable (the list itself is never destroyed,
// so leak checkers see them too), never walked again.
std::vector<ExprNode *> &kept_trees = *new std::vector<ExprNode *>;

}  // namespace

void free_expression(ExprNode *tree) {
  bool new_errors = diag.error_count > errors_at_last_release;
  errors_at_last_release = diag.error_count;  // also follows a reset of the count
  if (!tree) return;
  if (new_errors)
    kept_trees.push_back(tree);
  else
    free_tree(tree);
}

void free_expression_tree(ExprNode *tree) { free_tree(tree); }
