// Constant folding and the algebraic simplifications of typed binary nodes,
// and the simple folding pass that runs before typing.
#include <cstdio>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace typing_detail;

namespace {

constexpr int DIVISION_BY_ZERO = 84;

// Relies on the comparison kinds forming one unbroken range from IC_EQ to IC_GE.
bool is_comparison(int k) { return k >= IC_EQ && k <= IC_GE; }
bool is_unary(int k) { return k == IC_NEG || k == IC_NOT || k == IC_NEGATE; }
// Also accepts IC_PCONSTANT, the kind fold_binary gives a folded pointer scaling, which
// is_constant rejects.
bool any_constant(const ExprNode *n) { return is_constant(n) || (n && n->kind == IC_PCONSTANT && n->ntyp); }

// Converts by a round trip through a target record, so the value wraps or rounds as it would on
// the target: -1 read in an unsigned type of 16 bits gives 65535.
host_value value_in(const ExprNode *n, int typf) {
  const_record c{};
  write_constant(&c, typf, read_constant(n->val, n->ntyp->flags), n->ntyp->flags);
  return read_constant(c, typf);
}

bool truth(const ExprNode *n) {
  host_value v = read_constant(n->val, n->ntyp->flags);
  return is_float_code(code_of(n->ntyp)) ? v.d != 0.0 : v.u != 0;
}

int64_t compare(int kind, int cmp) {
  switch (kind) {
    case IC_EQ: return cmp == 0;
    case IC_NEQ: return cmp != 0;
    case IC_LT: return cmp < 0;
    case IC_LE: return cmp <= 0;
    case IC_GT: return cmp > 0;
    default: return cmp >= 0;
  }
}

template <class T>
int order(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Integer operation on 64-bit host values; false for division by zero.
bool integer_op(int kind, bool is_unsigned, const host_value &a, const host_value &b, host_value *r) {
  // Sums, differences and products are formed unsigned, where wrapping is defined on the host. The
  // caller cuts the 64-bit result to the target width when it stores it.
  uint64_t ua = a.u, ub = b.u;
  switch (kind) {
    case IC_ADD: r->u = ua + ub; break;
    case IC_SUB: r->u = ua - ub; break;
    case IC_MUL: case IC_PMULT: r->u = ua * ub; break;
    case IC_AND: r->u = ua & ub; break;
    case IC_OR: r->u = ua | ub; break;
    case IC_EOR: r->u = ua ^ ub; break;
    // Shifting by 64 or more, or by a negative count, is undefined on the host, so such counts get
    // a fixed result: 0 here, and all sign bits for a signed right shift.
    case IC_LSL: r->u = (b.s < 0 || b.s >= 64) ? 0 : ua << b.s; break;
    case IC_LSR:
      if (b.s < 0 || b.s >= 64) r->u = (!is_unsigned && a.s < 0) ? ~uint64_t{0} : 0;
      else r->u = is_unsigned ? ua >> b.s : static_cast<uint64_t>(a.s >> b.s);
      break;
    case IC_DIV: case IC_MOD:
      if (ub == 0) return false;
      if (is_unsigned) r->u = kind == IC_DIV ? ua / ub : ua % ub;
      else if (b.s == -1) r->u = kind == IC_DIV ? 0 - ua : 0;
      else r->u = static_cast<uint64_t>(kind == IC_DIV ? a.s / b.s : a.s % b.s);
      break;
    default: ierror(0);
  }
  r->s = static_cast<int64_t>(r->u);
  return true;
}

bool float_op(int kind, double a, double b, double *r) {
  switch (kind) {
    case IC_ADD: *r = a + b; return true;
    case IC_SUB: *r = a - b; return true;
    case IC_MUL: *r = a * b; return true;
    case IC_DIV:
      if (b == 0.0) return false;
      *r = a / b;
      return true;
    default: ierror(0);
  }
}

// The node must already have its type, whose flags are read before the kind is looked at. Logical
// negation yields an int; the other kinds first bring the operand into the result type.
void fold_unary(ExprNode *n) {
  ExprNode *l = n->left;
  int t = n->ntyp->flags;
  host_value r{};
  if (n->kind == IC_NEGATE) {
    r.s = truth(l) ? 0 : 1;
    r.u = static_cast<uint64_t>(r.s);
    become_constant(n, T_INT, r, T_INT);
    return;
  }
  host_value a = value_in(l, t);
  if (is_float_code(type_code_of(t))) {
    r.d = -a.d;
  } else {
    r.u = n->kind == IC_NEG ? 0 - a.u : ~a.u;
    r.s = static_cast<int64_t>(r.u);
  }
  become_constant(n, t, r, t);
}

void fold_logical_or_comparison(ExprNode *n) {
  ExprNode *l = n->left, *r = n->right;
  int64_t result;
  if (n->kind == IC_LOR || n->kind == IC_LAND) {
    result = n->kind == IC_LOR ? (truth(l) || truth(r)) : (truth(l) && truth(r));
  } else {
    // The operands are compared in their common type, not in the int type of the result. With a
    // 4-byte int, -1 < 1u compares 4294967295 with 1 and gives 0.
    int t = usual_conversions(l->ntyp->flags, r->ntyp->flags);
    host_value a = value_in(l, t), b = value_in(r, t);
    int cmp = is_float_code(type_code_of(t)) ? order(a.d, b.d)
              : (t & Q_UNSIGNED) ? order(a.u, b.u) : order(a.s, b.s);
    result = compare(n->kind, cmp);
  }
  host_value v{result, static_cast<uint64_t>(result), static_cast<double>(result)};
  become_constant(n, T_INT, v, T_INT);
}

// Replaces n by its left operand, converted to n's type when it differs.
void replace_by_left(ExprNode *n) {
  // The right operand is dropped without evaluation, so callers may use this only when it is a
  // constant. The node then absorbs its left operand, reconverts it if that is a constant, or
  // becomes a cast around it.
  ExprNode *a = n->left;
  free_tree(n->right);
  n->right = nullptr;
  if ((a->ntyp->flags & (TYPE_MASK | Q_UNSIGNED)) == (n->ntyp->flags & (TYPE_MASK | Q_UNSIGNED))) {
    n->left = nullptr;
    move_node(n, a);
    return;
  }
  if (is_constant(a)) {
    n->left = nullptr;
    // Saved before the move, because move_node frees the descriptor it comes from.
    int t = n->ntyp->flags;
    move_node(n, a);
    convert_constant_node(n, t);
    return;
  }
  n->kind = IC_CAST;  // keeps the node's type and the left operand
}

// n becomes the constant 0 of its type; an operand with side effects is kept
// in a sequence before it.
void become_zero(ExprNode *n, ExprNode *keep) {
  // keep must be null or one of the two operands of n. Without side effects it is discarded with
  // the rest; with them, f() * 0 turns into the sequence f(), 0.
  int t = n->ntyp->flags;
  host_value zero{};
  if (keep && keep->sidefx) {
    // Unhooks the kept operand first, so that freeing the remaining operands does not destroy it.
    if (n->left == keep) n->left = nullptr;
    else n->right = nullptr;
    free_tree(n->left);
    free_tree(n->right);
    n->kind = IC_SEQUENCE;
    n->left = keep;
    n->right = int_node(IC_CONSTANT, t & (TYPE_MASK | Q_UNSIGNED), 0);
    n->sidefx = 1;
    return;
  }
  become_constant(n, t, zero, t);
}

bool constant_is(const ExprNode *c, int64_t v) {
  if (!any_constant(c)) return false;
  host_value h = read_constant(c->val, c->ntyp->flags);
  if (is_float_code(code_of(c->ntyp))) return h.d == static_cast<double>(v);
  // An unsigned constant never matches a negative v, even if its bits are those of -1.
  if (v < 0 && (c->ntyp->flags & Q_UNSIGNED)) return false;
  return h.s == v;
}

bool commutative(int k) {
  return k == IC_OR || k == IC_EOR || k == IC_AND || k == IC_ADD || k == IC_MUL || k == IC_PMULT;
}

bool associative_type(int typf) {
  int c = type_code_of(typf);
  // Floating operations may be regrouped only if fp_associative allows it, since rounding makes
  // the grouping visible.
  return is_integer_code(c) || c == T_ENUM || (is_float_code(c) && fp_associative);
}

// (x op c1) op c2 -> x op (c1 op c2).
bool regroup(ExprNode *n) {
  ExprNode *inner = n->left;
  if (!commutative(n->kind) || n->kind == IC_PMULT || !inner || inner->kind != n->kind) return false;
  if (!is_constant(inner->right) || !is_constant(n->right) || !associative_type(n->ntyp->flags)) return false;
  // Both operations must work in the same type. Otherwise the inner result would be converted in
  // between, and joining the constants could change the value.
  if (!inner->ntyp || inner->ntyp->flags != n->ntyp->flags) return false;
  trace("Vertausche Add-Nodes\n");
  // Both constants move under a new node, which fold_binary at once reduces to a single constant:
  // (x + 3) + 5 becomes x + 8.
  ExprNode *c = new_node(n->kind, inner->right, n->right);
  set_type(c, clone_typ(n->ntyp));
  fold_binary(c);
  n->left = inner->left;
  n->right = c;
  // The operands of inner now hang elsewhere, so its links are cleared before it is freed.
  inner->left = inner->right = nullptr;
  free_node(inner);
  return true;
}

bool arithmetic_kind(int k) {
  return k == IC_OR || k == IC_EOR || k == IC_AND || k == IC_LSL || k == IC_LSR || k == IC_ADD ||
         k == IC_SUB || k == IC_MUL || k == IC_DIV || k == IC_MOD || k == IC_PMULT;
}

}  // namespace

namespace typing_detail {

// Returns true when n has become a constant, after which pointers to its former operands are
// dangling.
bool fold_binary(ExprNode *n) {
  if (is_unary(n->kind)) {
    if (!is_constant(n->left)) return false;
    trace("did simple constant folding\n");
    fold_unary(n);
    return true;
  }
  if (!any_constant(n->left) || !any_constant(n->right) || !n->ntyp) return false;
  trace("did simple constant folding\n");
  if (is_comparison(n->kind) || n->kind == IC_LOR || n->kind == IC_LAND) {
    fold_logical_or_comparison(n);
    return true;
  }
  int t = n->ntyp->flags;
  bool shift = n->kind == IC_LSL || n->kind == IC_LSR;
  host_value a = value_in(n->left, t);
  // A shift count keeps its own type. Converted to a 16-bit result type, a count of 65536 would
  // wrap to 0 and the shift would vanish.
  host_value b = shift ? read_constant(n->right->val, n->right->ntyp->flags) : value_in(n->right, t);
  host_value r{};
  bool ok;
  if (is_float_code(type_code_of(t))) ok = float_op(n->kind, a.d, b.d, &r.d);
  else ok = integer_op(n->kind, (t & Q_UNSIGNED) != 0, a, b, &r);
  if (!ok) {
    error(DIVISION_BY_ZERO);
    // After the report the node still becomes a constant, with value 0, so later steps meet an
    // ordinary folded node.
    r = host_value{};
  }
  // Noted beforehand because become_constant overwrites the kind.
  bool pointer_scale = n->kind == IC_PMULT;
  become_constant(n, t, r, t);
  if (pointer_scale) n->kind = IC_PCONSTANT;
  return true;
}

// The order matters: full folding comes first, then a constant moves to the right, so that the
// rules further down need to look only at the right operand.
void simplify(ExprNode *n) {
  if (!arithmetic_kind(n->kind) || !n->ntyp || !n->left || !n->right) return;
  if (fold_binary(n)) return;
  if (commutative(n->kind) && any_constant(n->left) && !any_constant(n->right)) {
    trace("exchanged commutative constant operand\n");
    ExprNode *t = n->left;
    n->left = n->right;
    n->right = t;
  }
  ExprNode *l = n->left, *r = n->right;
  int k = n->kind;
  bool integral = !is_float_code(code_of(n->ntyp));
  if (k == IC_SUB && is_zero_constant(l)) {
    trace("0-a->-a\n");
    free_tree(l);
    n->kind = IC_NEG;
    n->left = r;
    n->right = nullptr;
    return;
  }
  // 0.0 / x is not 0 for every x (0 or NaN give NaN): integers only.
  if ((k == IC_DIV || k == IC_MOD || k == IC_LSL || k == IC_LSR) && integral && is_zero_constant(l) && !r->sidefx) {
    trace("0/%<<>>a->0\n");
    if ((k == IC_DIV || k == IC_MOD) && is_zero_constant(r)) error(DIVISION_BY_ZERO);
    // The condition has ruled out side effects in the right operand, so nothing has to be kept.
    become_zero(n, nullptr);
    return;
  }
  regroup(n);  // the folded constant may be 0 or 1: the rules below still apply
  // regroup may have replaced the right operand and freed the old one, so the pointer is fetched
  // again. (x + 3) + -3 arrives here as x + 0 and goes on to become x.
  r = n->right;
  bool zero_right = any_constant(r) && constant_is(r, 0);
  if (zero_right && (k == IC_ADD || k == IC_SUB || k == IC_OR || k == IC_EOR || k == IC_LSL || k == IC_LSR)) {
    trace("a+-^0->a\n");
    replace_by_left(n);
    return;
  }
  if ((k == IC_MUL || k == IC_DIV || k == IC_PMULT) && constant_is(r, 1)) {
    trace("a*/1->a\n");
    replace_by_left(n);
    return;
  }
  if ((k == IC_MUL || k == IC_DIV) && constant_is(r, -1) && !(n->ntyp->flags & Q_UNSIGNED)) {
    trace("a*/1->a\n");
    free_tree(r);
    n->right = nullptr;
    n->kind = IC_NEG;
    return;
  }
  // Restricted to integers because a floating x * 0 is NaN for infinite or NaN x. The left operand
  // is passed on so that its side effects survive.
  if (zero_right && integral && (k == IC_MUL || k == IC_AND || k == IC_DIV || k == IC_MOD)) {
    if (k == IC_DIV || k == IC_MOD) error(DIVISION_BY_ZERO);
    become_zero(n, n->left);
  }
}

namespace {

void fold_enumeration_constant(ExprNode *n) {
  var_desc *v = n->identifier ? find_var(n->identifier, 0) : nullptr;
  if (!v || v->storage_class != SC_STRANGE || !v->clist || !v->vtyp) return;
  host_value h = read_constant(v->clist->val, T_INT);
  become_constant(n, T_INT, h, T_INT);
  // Set only now, since become_constant strips qualifiers.
  n->ntyp->flags |= Q_CONST;
}

bool integer_only_kind(int k) {
  return k == IC_NOT || k == IC_OR || k == IC_EOR || k == IC_AND || k == IC_LSL || k == IC_LSR || k == IC_MOD;
}

// Constant operands that the operation accepts; others are left to typing,
// which reports them once.
bool valid_constant_operand(const ExprNode *x, int kind) {
  if (!is_constant(x)) return false;
  return integer_only_kind(kind) ? integer(node_code(x)) : arith(node_code(x));
}

// One node whose operands have been folded already.
void fold_after_operands(ExprNode *n) {
  int k = n->kind;
  // Logical negation, pointer scaling, comparisons and the logical operators are not folded in
  // this pass.
  bool foldable = (is_unary(k) && k != IC_NEGATE && valid_constant_operand(n->left, k)) ||
                  (arithmetic_kind(k) && k != IC_PMULT && valid_constant_operand(n->left, k) &&
                   valid_constant_operand(n->right, k));
  if (!foldable) return;
  trace("did simple_alg constant folding\n");
  type_node(n, nullptr);
}

}  // namespace

void simple_fold(ExprNode *n) {
  // Down the left spine without recursion (long chains such as a+b+c+...).
  std::vector<ExprNode *> chain;
  // The chain collects nodes from the outside in and stops at the first one without a left
  // operand, at an identifier or at IC_SETADD. For a + b + c it holds the outer and the inner sum,
  // and n ends at a.
  for (; n && n->kind != IC_IDENTIFIER && n->kind != IC_SETADD && n->left; n = n->left) chain.push_back(n);
  if (n && n->kind == IC_IDENTIFIER) fold_enumeration_constant(n);
  if (n && n->kind == IC_SETADD) {  // the operator node shares the left operand
    simple_fold(n->left);
    // Only the right operand of the operator node is visited; descending into the node itself
    // would process the shared left operand twice.
    if (n->right) simple_fold(n->right->right);
  } else if (n) {
    simple_fold(n->right);
    for (ArgEntry *a = n->alist; a; a = a->next) simple_fold(a->arg);
  }
  // Works from the innermost node outwards, so each left operand is finished before its parent is
  // tried.
  for (size_t i = chain.size(); i-- > 0;) {
    ExprNode *x = chain[i];
    simple_fold(x->right);
    for (ArgEntry *a = x->alist; a; a = a->next) simple_fold(a->arg);
    fold_after_operands(x);
  }
}

}  // namespace typing_detail
