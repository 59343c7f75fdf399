// Calls: the library functions that the optimizer lets the lowering expand
// (strlen of a literal, strcpy of a literal and memcpy of a constant size as
// block moves), and every other call through the call sequence.
#include <cstring>

#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "ic/calls.h"
#include "ic/lower.h"
#include "machines/target.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace lower_detail;

namespace {

// Callees of any other shape, such as a computed function pointer, give nullptr, and lower_call
// then tries neither inlining nor expansion.
var_desc *callee_of(const ExprNode *call) {
  const ExprNode *f = call->left;
  if (f && f->kind == IC_ADDRESS && f->left && f->left->kind == IC_IDENTIFIER) return f->left->o.v;
  if (f && f->kind == IC_IDENTIFIER) return f->o.v;
  return nullptr;
}

bool named(const var_desc *v, const char *a, const char *b) {
  return v && v->identifier && (std::strcmp(v->identifier, a) == 0 || std::strcmp(v->identifier, b) == 0);
}

// Counts from 0 and gives nullptr past the end of the list, which the expansions also use to check
// that there is no surplus argument.
ExprNode *argument(const ExprNode *call, int i) {
  ArgEntry *a = call->alist;
  for (; a && i > 0; --i) a = a->next;
  return a ? a->arg : nullptr;
}

// The string literal an argument points to (through casts and decay).
const ExprNode *string_literal(const ExprNode *n) {
  while (n && (n->kind == IC_CAST || n->kind == IC_CONVERT)) n = n->left;
  // A nonzero offset is refused because literal_length counts from the first character of the
  // literal.
  if (n && (n->kind == IC_ADDRESS_ARRAY || n->kind == IC_ADDRESS) && n->val.vmax == 0 && n->left &&
      n->left->kind == IC_STRING)
    return n->left;
  return nullptr;
}

// Characters before the first zero.
int64_t literal_length(const ExprNode *s) {
  int64_t n = 0;
  for (const InitEntry *e = s->cl; e; e = e->next, ++n) {
    // An embedded zero ends the count: "ab\0cd" gives 2. Without one, every entry counts.
    if (e->val.vchar == 0) return n;
  }
  return n;
}

bool constant_size(const ExprNode *n, int64_t *size) {
  if (!n || n->kind != IC_CONSTANT || !n->ntyp) return false;
  host_value v = read_constant(n->val, n->ntyp->flags);
  *size = v.s;
  // A size that reads as negative in the signed view is refused, so the comparison with
  // inline_memcpy sees only values from 0 up.
  return v.s >= 0;
}

bool expand_strlen(ExprNode *call) {
  const ExprNode *s = string_literal(argument(call, 0));
  if (!s || argument(call, 1)) return false;
  // The argument is never lowered; the call becomes a constant of its own type, 3 for "abc".
  call->o = constant_operand(literal_length(s), node_word(call));
  return true;
}

void expand_block_move(ExprNode *call, int64_t size) {
  ExprNode *to = argument(call, 0), *from = argument(call, 1);
  lower_expr(to, 0, 0);
  lower_expr(from, 0, 0);
  block_move(to, from, size);
  // Both functions return their destination. block_move reads the target pointer without consuming
  // it, so a scratch register holding it is still valid as the call's result.
  call->o = to->o;
}

// Nothing is lowered until every check has passed, so after false the argument trees are untouched
// and gen_call can lower the call normally.
bool expand_copy(ExprNode *call, const var_desc *f) {
  ExprNode *to = argument(call, 0), *from = argument(call, 1);
  if (!to || !from || inline_memcpy < 1) return false;
  if (named(f, "strcpy", "__asm_strcpy")) {
    const ExprNode *s = string_literal(from);
    if (!s || argument(call, 2)) return false;
    // The terminating zero is moved too: "abc" takes 4 bytes, and the limit is checked against
    // that total.
    int64_t size = literal_length(s) + 1;
    if (size > inline_memcpy) return false;
    expand_block_move(call, size);
    return true;
  }
  int64_t size;
  if (!constant_size(argument(call, 2), &size) || size > inline_memcpy || argument(call, 3)) return false;
  expand_block_move(call, size);
  return true;
}

}  // namespace

namespace lower_detail {

void lower_call(ExprNode *n) {
  var_desc *f = callee_of(n);
  // Inlining is tried first and does not depend on opt_on(); the library expansions below do.
  if (f && inline_call(n, f)) return;
  if (opt_on() && f) {
    if (named(f, "strlen", "__asm_strlen") && expand_strlen(n)) return;
    if ((named(f, "strcpy", "__asm_strcpy") || named(f, "memcpy", "__asm_memcpy")) && expand_copy(n, f)) return;
  }
  gen_call(n);
}

operand library_operation(const char *name, const operand &q1, int t1, const operand *q2, int t2, int result_typf) {
  operand result{};
  gen_libcall(name, &q1, t1, q2, t2, &result, result_typf);
  return result;
}

}  // namespace lower_detail
