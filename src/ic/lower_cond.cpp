// Conditions: comparisons, tests against zero, the logical operators with
// true and false targets, conditions used as values, and the conditional
// expression.
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "machines/target.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace lower_detail;

namespace {

// The operator that keeps the meaning when the operands change sides: 5 < x becomes x > 5.
// Equality tests are symmetric and stay as they are.
int mirrored(int kind) {
  switch (kind) {
    case IC_LT: return IC_GT;
    case IC_GT: return IC_LT;
    case IC_LE: return IC_GE;
    case IC_GE: return IC_LE;
    default: return kind;
  }
}

int branch_of(int kind) {
  switch (kind) {
    case IC_EQ: return IC_BEQ;
    case IC_NEQ: return IC_BNE;
    case IC_LT: return IC_BLT;
    case IC_LE: return IC_BLE;
    case IC_GT: return IC_BGT;
    default: return IC_BGE;
  }
}

bool constant_is_zero(const operand &o, int typf) {
  host_value v = read_constant(o.val, typf);
  // Comparing as floating values also makes -0.0 count as zero, which a test of its bits would
  // not.
  if (is_float_code(type_code_of(typf))) return v.d == 0.0;  // NaN is nonzero
  return v.u == 0;
}

// The type both operands of a comparison are compared in.
int common_type(const ExprNode *l, const ExprNode *r) {
  // A pointer on either side decides the type, the left one first; otherwise the usual conversions
  // do. Other qualifier bits are masked off so that the result can be compared directly with an
  // operand's masked type word.
  int lt = node_word(l), rt = node_word(r);
  if (is_pointer_code(type_code_of(lt))) return lt & (TYPE_MASK | Q_UNSIGNED);
  if (is_pointer_code(type_code_of(rt))) return rt & (TYPE_MASK | Q_UNSIGNED);
  return ic_word(usual_conversions(lt, rt)) & (TYPE_MASK | Q_UNSIGNED);
}

// Whether the constant fits the narrower integer type of the left operand.
bool fits(const operand &c, int ctype, int narrow) {
  int code = type_code_of(narrow);
  if (!is_integer_code(code)) return false;
  host_value v = read_constant(c.val, ctype);
  // The constant is read in its own signedness and the limit chosen by that of the narrow type.
  // With 8-bit chars, 200 fits unsigned char but not signed char, and a signed -1 fits only the
  // signed one.
  if (ctype & Q_UNSIGNED) return v.u <= ((narrow & Q_UNSIGNED) ? target_umax[code] : static_cast<uint64_t>(target_max[code]));
  if (narrow & Q_UNSIGNED) return v.s >= 0 && static_cast<uint64_t>(v.s) <= target_umax[code];
  return v.s >= target_min[code] && v.s <= target_max[code];
}

bool is_comparison(int kind) { return kind >= IC_EQ && kind <= IC_GE; }

// The comparison n, whose operands have been lowered, branching to the labels.
void compare_lowered(ExprNode *n, int true_label, int false_label) {
  ExprNode *l = n->left, *r = n->right;
  int kind = n->kind;
  if (is_constant_operand(l->o) && !is_constant_operand(r->o)) {
    ExprNode *t = l;
    l = r;
    r = t;
    kind = mirrored(kind);
  }
  int ct = common_type(l, r);
  int branch = branch_of(kind);
  if (!opt_on()) {
    if (const char *name = library_routine(IC_COMPARE, ct, 0)) {
      operand lv = convert_operand(l->o, node_word(l), ct), rv = convert_operand(r->o, node_word(r), ct);
      operand res = library_operation(name, lv, ct, &rv, ct, T_INT);
      if (kind == IC_EQ || kind == IC_NEQ) {
        gen_test(&res, T_INT, branch, true_label);
      } else {
        operand zero = constant_operand(0, T_INT);
        append(IC_COMPARE, T_INT, &res, &zero, nullptr);
        append_branch(branch, true_label);
      }
      append_branch(IC_BRA, false_label);
      return;
    }
  }
  int lt = node_word(l) & (TYPE_MASK | Q_UNSIGNED);
  operand lv, rv;
  int type = ct;
  // A volatile operand read by the comparison itself keeps it (and its reads) alive.
  int volatile_read = (node_word(l) | node_word(r)) & Q_VOLATILE;
  // A signed operand converted to an unsigned type changes its order (-1 becomes
  // the largest value), so only equality may then be tested in the narrow type.
  bool order_kept = kind == IC_EQ || kind == IC_NEQ || (lt & Q_UNSIGNED) || !(ct & Q_UNSIGNED);
  if (order_kept && is_constant_operand(r->o) && lt != ct && is_integer_code(type_code_of(lt)) &&
      sizetab[type_code_of(lt)] < sizetab[type_code_of(ct)] && fits(r->o, node_word(r), lt) &&
      narrow_op_ok(IC_COMPARE, lt)) {
    type = lt;
    lv = l->o;
    rv = convert_operand(r->o, node_word(r), lt);
  } else {
    lv = convert_operand(l->o, node_word(l), ct);
    rv = convert_operand(r->o, node_word(r), ct);
  }
  if ((kind == IC_EQ || kind == IC_NEQ) && is_constant_operand(rv) && constant_is_zero(rv, type)) {
    gen_test(&lv, type | volatile_read, branch, true_label);
  } else if (is_constant_operand(lv) && is_constant_operand(rv)) {
    host_value a = read_constant(lv.val, type), b = read_constant(rv.val, type);
    bool f = is_float_code(type_code_of(type)), u = (type & Q_UNSIGNED) != 0;
    int c = f ? (a.d < b.d ? -1 : a.d > b.d) : u ? (a.u < b.u ? -1 : a.u > b.u) : (a.s < b.s ? -1 : a.s > b.s);
    bool taken = kind == IC_EQ ? c == 0 : kind == IC_NEQ ? c != 0 : kind == IC_LT ? c < 0
               : kind == IC_LE ? c <= 0 : kind == IC_GT ? c > 0 : c >= 0;
    append_branch(IC_BRA, taken ? true_label : false_label);
    return;
  } else {
    append(IC_COMPARE, type | volatile_read, &lv, &rv, nullptr);
    append_branch(branch, true_label);
  }
  append_branch(IC_BRA, false_label);
}

// Comparisons nest to the left (a == b == c, a < b != c): the spine of left
// operands is lowered bottom-up, each inner comparison becoming 0 or 1, so a
// long chain does not recurse once for each of its operators.
void lower_comparison(ExprNode *n, int true_label, int false_label) {
  std::vector<ExprNode *> spine;
  for (ExprNode *x = n->left; is_comparison(x->kind); x = x->left) spine.push_back(x);
  lower_expr(spine.empty() ? n->left : spine.back()->left, 0, 0);
  for (size_t i = spine.size(); i-- > 0;) {
    ExprNode *x = spine[i];
    lower_expr(x->right, 0, 0);
    int t = new_label(), f = new_label(), end = new_label();
    compare_lowered(x, t, f);
    gen_label(f);
    x->o = zero_or_one(t, end, T_INT);
  }
  lower_expr(n->right, 0, 0);
  compare_lowered(n, true_label, false_label);
}

// a && b && c (or a || b || c), left-deep: each left operand decides on its
// own, the right operand of the top node decides last.
void lower_logical(ExprNode *n, int true_label, int false_label) {
  std::vector<ExprNode *> chain;
  // Walks down the left spine and collects the nodes from the top, so the loop below runs
  // backwards to lower operands in source order. For a && b && c the chain is the top node, then a
  // && b: the loop lowers a, then b, and the last call lowers c.
  for (ExprNode *x = n; x && x->kind == n->kind; x = x->left) chain.push_back(x);
  ExprNode *first = chain.back()->left;
  for (size_t i = chain.size(); i-- > 0;) {
    ExprNode *operand_node = i + 1 == chain.size() ? first : chain[i + 1]->right;
    int middle = new_label();
    // An operand that does not settle the result jumps to middle, placed right before the next
    // operand. For && that is the true outcome, for || the false one; the other outcome leaves the
    // chain at once.
    if (n->kind == IC_LAND) lower_condition(operand_node, middle, false_label);
    else lower_condition(operand_node, true_label, middle);
    gen_label(middle);
  }
  lower_condition(n->right, true_label, false_label);
}

}  // namespace

void gen_test(const operand *value, int typf, int branch, int label) {
  typf = ic_word(typf);
  if (is_constant_operand(*value)) {
    bool zero = constant_is_zero(*value, typf);
    // When the constant does not satisfy the branch, nothing is emitted and control falls through,
    // so callers must append whatever the other outcome needs. With branch 0 a constant produces
    // no code at all.
    if ((branch == IC_BNE && !zero) || (branch == IC_BEQ && zero)) append_branch(IC_BRA, label);
    return;
  }
  if (!opt_on()) {
    if (const char *name = library_routine(IC_TEST, typf, 0)) {
      operand res = library_operation(name, *value, typf, nullptr, 0, T_INT);
      // The routine's int result replaces the value under the same branch code, so it has to be
      // zero exactly when the value is.
      gen_test(&res, T_INT, branch, label);
      return;
    }
  }
  append(IC_TEST, typf, value, nullptr, nullptr);
  if (branch) append_branch(branch, label);
}

namespace lower_detail {

void lower_condition(ExprNode *n, int true_label, int false_label) {
  switch (n->kind) {
    case IC_EQ: case IC_NEQ: case IC_LT: case IC_LE: case IC_GT: case IC_GE:
      lower_comparison(n, true_label, false_label);
      return;
    case IC_LAND: case IC_LOR: lower_logical(n, true_label, false_label); return;
    // Negation costs no instruction here: the operand is lowered with its two targets exchanged.
    case IC_NEGATE: lower_condition(n->left, false_label, true_label); return;
    default:
      break;
  }
  lower_expr(n, 0, 0);
  gen_test(&n->o, node_word(n), IC_BNE, true_label);
  append_branch(IC_BRA, false_label);
}

// A condition used as a value: 1 or 0 in one scratch.
operand zero_or_one(int one_label, int end, int typf) {
  // Both paths must write the same scratch, since the code after the end label cannot tell which
  // one ran.
  operand z = scratch_operand(typf);
  move_to(constant_operand(0, typf), z, typf, nullptr);
  // Without this jump the zero path would run on into the move of 1.
  append_branch(IC_BRA, end);
  gen_label(one_label);
  move_to(constant_operand(1, typf), z, typf, nullptr);
  gen_label(end);
  return z;
}

void materialize(ExprNode *n) {
  int t = new_label(), f = new_label(), end = new_label();
  lower_condition(n, t, f);
  // The false label goes directly before the code that loads 0, giving zero_or_one the
  // fall-through it expects; that function places the true label itself.
  gen_label(f);
  n->o = zero_or_one(t, end, T_INT);
}

void lower_conditional(ExprNode *n) {
  ExprNode *c = n->left, *colon = n->right;
  if (!colon || colon->kind != IC_COLON) ierror(0);
  int t = new_label(), f = new_label(), e = new_label();
  bool is_void = type_code_of(node_word(n)) == T_VOID;
  // With a constant condition only the chosen arm is lowered, so the other one leaves no code and
  // no side effects. No label is placed on this path.
  if (c->kind == IC_CONSTANT) {
    operand v{};
    v.flags = OP_CONST;
    v.val = c->val;
    ExprNode *chosen = constant_is_zero(v, node_word(c)) ? colon->right : colon->left;
    lower_expr(chosen, 0, 0);
    n->o = is_void ? operand{} : chosen->o;
    return;
  }
  lower_condition(c, t, f);
  gen_label(t);
  lower_expr(colon->left, 0, 0);
  operand result{};
  if (!is_void) {
    const operand &x = colon->left->o;
    // A scratch that holds the value itself can serve as the common result without a move. One
    // marked DREFOBJ is only the way to the value, which is therefore copied.
    if ((x.flags & (OP_SCRATCH | DREFOBJ)) == OP_SCRATCH) {
      result = x;
    } else {
      // A struct or union needs a temporary variable of its full type; other values go into a
      // scratch.
      result = is_struct_or_union_code(type_code_of(node_word(n))) ? temporary_operand(n->ntyp)
                                                                   : scratch_operand(node_word(n));
      move_to(x, result, node_word(n), n->ntyp);
    }
  } else {
    release_result(&colon->left->o);
  }
  append_branch(IC_BRA, e);
  gen_label(f);
  lower_expr(colon->right, 0, 0);
  // The second arm must end in the very operand picked for the first, because the code after the
  // end label reads a single location.
  if (!is_void) move_to(colon->right->o, result, node_word(n), n->ntyp);
  else release_result(&colon->right->o);
  gen_label(e);
  n->o = result;
}

}  // namespace lower_detail
