// Typing of the binary operators (assignments, logical, bitwise, shifts,
// arithmetic with scaled pointer arithmetic, comparisons, sequences) and
// the dispatch of type_node over every node kind.
#include <cstdio>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace typing_detail;

namespace typing_detail {

int word_of(const ExprNode *n) { return n->ntyp->flags & (TYPE_MASK | Q_UNSIGNED); }

// An unsigned bit-field narrower than int holds only values that int can
// represent, so its value promotes to int, like an unsigned char.  A field of
// int's full width stays unsigned; long fields keep their own type.
bool narrow_unsigned_bitfield(const ExprNode *x) {
  if (x->kind != IC_BITFIELD || !x->ntyp || !(x->ntyp->flags & Q_UNSIGNED)) return false;
  int c = type_code_of(x->ntyp->flags);
  if (c != T_CHAR && c != T_SHORT && c != T_INT) return false;
  return x->bfwidth < sizetab[T_INT] * char_bit;
}

int value_word(const ExprNode *x) {
  int t = x->ntyp->flags;
  return narrow_unsigned_bitfield(x) ? T_INT | (t & Q_VOLATILE) : t;
}

void promote_bitfield_value(ExprNode *x) {
  if (!narrow_unsigned_bitfield(x)) return;
  wrap_node(x, IC_CAST);
  set_type_word(x, T_INT);
}

// Types an operand used as a value (arrays and functions decay).
// A missing operand (left by the parser's error recovery) fails quietly.
int value_operand(ExprNode *x, const type_desc *ctx) {
  if (!x) return 0;
  if (!type_node(x, ctx)) return 0;
  decay(x);
  promote_bitfield_value(x);
  return 1;
}

bool incomplete(const type_desc *t) {
  int c = code_of(t);
  if (c == T_VOID) return true;
  if (is_struct_or_union_code(c)) return !t->exact || !sd_complete(t->exact);
  return false;
}

// A cast node of type t around the contents of n (constants converted).
void convert_node(ExprNode *n, const type_desc *t) {
  if (!n->ntyp || (n->ntyp->flags & (TYPE_MASK | Q_UNSIGNED)) == (t->flags & (TYPE_MASK | Q_UNSIGNED))) return;
  if (!scalar(code_of(t)) || !scalar(node_code(n))) return;
  if (is_constant(n)) {
    convert_constant_node(n, t->flags & ~(Q_CONST | Q_VOLATILE));
    return;
  }
  wrap_node(n, IC_CAST);
  set_type(n, clone_typ(t));
}

}  // namespace typing_detail

namespace {
// An operand converted to type word typf (enumerations count as int).
void convert_to_word(ExprNode *n, int typf) {
  if (!n->ntyp || (code_of(n->ntyp) == type_code_of(typf) && ((n->ntyp->flags ^ typf) & Q_UNSIGNED) == 0)) return;
  type_desc *t = make_type(typf & (TYPE_MASK | Q_UNSIGNED));
  convert_node(n, t);
  freetyp(t);
}

// ---- assignment ------------------------------------------------------------------------
int check_lvalue_target(ExprNode *l) {
  if (!l->lvalue) {
    error(86);
    return 0;
  }
  if (l->ntyp->flags & Q_CONST) {
    error(87);
    return 0;
  }
  if (incomplete(l->ntyp)) {
    error(88);
    return 0;
  }
  return 1;
}

// Types the left side of an assignment: written, not read.
int assigned_operand(ExprNode *l) {
  if (!l) return 0;
  var_desc *before = nullptr;
  uint64_t used = 0;
  if (l->kind == IC_IDENTIFIER && l->identifier) {
    before = find_var(l->identifier, 0);
    if (before) used = before->flags & V_USED;
  }
  if (!type_node(l, nullptr)) return 0;
  if (before && l->o.v == before) {
    before->flags = (before->flags & ~V_USED) | used | V_ASSIGNED;
  }
  return 1;
}

int type_binary(ExprNode *n, const type_desc *ctx, bool left_typed, bool compound);

int type_assignment(ExprNode *n) {
  ExprNode *l = n->left;
  if (!assigned_operand(l)) return 0;
  if (!check_lvalue_target(l)) return 0;
  if (n->kind == IC_MOVE) {
    if (!value_operand(n->right, l->ntyp)) return 0;
  } else {
    ExprNode *op = n->right;
    if (!op || op->left != l) ierror(0);
    if (!type_binary(op, l->ntyp, true, true)) return 0;
    if (op->left != l) ierror(0);
  }
  if (!check_assignment(l->ntyp, n->right)) return 0;
  // The operator node of op= keeps sharing its left operand: no cast around it.
  if (n->kind == IC_MOVE) convert_node(n->right, l->ntyp);
  set_type(n, clone_typ(l->ntyp));
  n->ntyp->flags &= ~Q_CONST;
  n->sidefx = 1;
  return 1;
}

// ---- arithmetic ------------------------------------------------------------------------
int shift_type(const ExprNode *l, const type_desc *ctx, int kind) {
  int lt = value_word(l);
  int c = type_code_of(lt);
  // A narrow left operand stays narrow when the target shifts it directly and
  // the value goes to an object no wider than it.
  if ((c == T_CHAR || c == T_SHORT) && narrow_op_ok(kind, lt) && ctx && integer(code_of(ctx)) &&
      sizetab[code_of(ctx)] <= sizetab[c])
    return lt & (TYPE_MASK | Q_UNSIGNED);
  return promote(lt) & ~Q_VOLATILE;
}

void check_shift_count(const ExprNode *n) {
  int64_t count;
  if (!constant_integer(n->right, &count)) return;
  if (count < 0) error(366);
  else if (count >= sizetab[code_of(n->ntyp)] * char_bit) error(367);
}

// Run-time size of a variable-length type: the element counts held by the
// size variables times the static element size.
ExprNode *runtime_size(const type_desc *t, int st) {
  if (code_of(t) != T_ARRAY || !has_dynamic_size(t)) return int_node(IC_PCONSTANT, st, type_size(t));
  ExprNode *count;
  if (t->dsize) {
    count = new_node(IC_IDENTIFIER, nullptr, nullptr);
    count->identifier = t->dsize->identifier;  // may be a nameless temporary: no lookup
    count->o.v = t->dsize;
    count->lvalue = 1;
    set_type(count, clone_typ(t->dsize->vtyp));
    t->dsize->flags |= V_USED;
    if (word_of(count) != st) {
      wrap_node(count, IC_CAST);
      set_type_word(count, st);
    }
  } else {
    count = int_node(IC_CONSTANT, st, t->size);
  }
  ExprNode *product = new_node(IC_MUL, count, runtime_size(t->next, st));
  set_type_word(product, st);
  return product;
}

// Pointee size for scaling; reports the pointer messages.  -1 on error.
int64_t pointee_size(const type_desc *p) {
  if (code_of(p->next) == T_VOID) {
    error(95);
    return -1;
  }
  if (p->next && has_dynamic_size(p->next)) return 1;  // scaled at run time
  int64_t size = p->next && !incomplete(p->next) ? type_size(p->next) : 0;
  if (size <= 0) error(78);
  return size;
}

// &a + c: the offset goes into the address node.
void combine_address(ExprNode *n) {
  ExprNode *a = n->left, *c = n->right;
  if ((a->kind != IC_ADDRESS && a->kind != IC_ADDRESS_ARRAY) || !c || c->kind != IC_PCONSTANT) return;
  if (!a->left || a->left->kind != IC_IDENTIFIER || !a->left->o.v) return;
  host_value v = read_constant(c->val, c->ntyp->flags);
  int64_t offset = a->val.vmax + (n->kind == IC_ADDI2P ? v.s : -v.s);
  var_desc *object = a->left->o.v;
  int64_t size = object->vtyp && !incomplete(object->vtyp) ? type_size(object->vtyp) : 0;
  // The size of a variable-length array is known only at run time.
  bool checked = code_of(object->vtyp) != T_FUNCTION && !(object->vtyp && has_dynamic_size(object->vtyp));
  if (checked) {
    if (offset == size) error(79);
    else if (offset > size || offset < 0) error(80);
  }
  if (debug_mask & DEBUG_TYPING) std::printf("&a+x with %s combined\n", ic_names[n->kind]);
  type_desc *t = n->ntyp;
  n->ntyp = nullptr;
  free_tree(c);
  move_node(n, a);
  set_type(n, t);
  n->val.vmax = offset;
}

// Set while the operator node of op= is typed: its operands keep their places.
bool compound_operator = false;

bool is_zero_scale(const ExprNode *pm) { return read_constant(pm->val, pm->ntyp->flags).u == 0; }

// p + 0 and p - 0 are p, as a value.
int become_pointer_operand(ExprNode *n, ExprNode *ptr, ExprNode *zero) {
  trace("a+-^0->a\n");
  type_desc *t = clone_typ(ptr->ntyp);
  t->flags &= ~Q_CONST;
  free_tree(zero);
  n->left = n->right = nullptr;
  move_node(n, ptr);
  set_type(n, t);
  n->lvalue = 0;
  return 1;
}

// Pointer plus or minus integer: scaled by the pointee size.
int pointer_offset(ExprNode *n, ExprNode *ptr, ExprNode *idx) {
  int64_t size = pointee_size(ptr->ntyp);
  if (size < 0) return 0;
  int st = size_type_word();
  int it = usual_conversions(idx->ntyp->flags, st) & ~Q_VOLATILE;
  if (type_code_of(it) < type_code_of(st)) it = st;
  convert_to_word(idx, it);
  bool dynamic = has_dynamic_size(ptr->ntyp->next);
  ExprNode *scale = dynamic ? runtime_size(ptr->ntyp->next, st) : int_node(IC_PCONSTANT, st, size);
  // A run-time element size is multiplied in the index's type (a long index).
  if (dynamic) convert_to_word(scale, it);
  ExprNode *pm = new_node(IC_PMULT, idx, scale);
  pm->sidefx = idx->sidefx;
  set_type_word(pm, it & (TYPE_MASK | Q_UNSIGNED));
  if (!typing.sizeof_depth) simplify(pm);
  // The operator node of op= shares its left operand: it stays in place.
  if (pm->kind == IC_PCONSTANT && is_zero_scale(pm) && !compound_operator) return become_pointer_operand(n, ptr, pm);
  n->left = ptr;
  n->right = pm;
  n->kind = n->kind == IC_SUB ? IC_SUBIFP : IC_ADDI2P;
  set_type(n, clone_typ(ptr->ntyp));
  n->ntyp->flags &= ~Q_CONST;
  combine_address(n);
  return 1;
}

// Two addresses inside the same object: their byte distance.
bool same_object_distance(const ExprNode *a, const ExprNode *b, int64_t *distance) {
  auto object = [](const ExprNode *x) -> const var_desc * {
    if (x->kind != IC_ADDRESS && x->kind != IC_ADDRESS_ARRAY) return nullptr;
    return x->left && x->left->kind == IC_IDENTIFIER ? x->left->o.v : nullptr;
  };
  const var_desc *v = object(a);
  if (!v || v != object(b)) return false;
  *distance = a->val.vmax - b->val.vmax;
  return true;
}

int pointer_difference(ExprNode *n) {
  const type_desc *a = n->left->ntyp, *b = n->right->ntyp;
  if (!compatible(a->next, b->next)) error(41);
  int64_t size = pointee_size(a);
  if (size < 0) return 0;
  int result = code_of(a) == T_NPOINTER ? T_INT : T_LONG;
  int64_t distance;
  if (!typing.sizeof_depth && size > 0 && !has_dynamic_size(a->next) &&
      same_object_distance(n->left, n->right, &distance)) {
    trace("did simple constant folding\n");
    int64_t elements = distance / size;
    set_type_word(n, result);
    become_constant(n, result, host_value{elements, static_cast<uint64_t>(elements), 0.0}, result);
    return 1;
  }
  n->kind = IC_SUBPFP;
  set_type_word(n, result);
  bool dynamic = has_dynamic_size(a->next);
  if (size > 1 || dynamic) {
    wrap_node(n, IC_DIV);
    n->right = dynamic ? runtime_size(a->next, result) : int_node(IC_CONSTANT, result, size);
    if (n->right->kind == IC_PCONSTANT) n->right->kind = IC_CONSTANT;
    set_type_word(n, result);
  }
  return 1;
}


// The operands of an arithmetic or bitwise node converted to its type.  The
// left operand of op= is the assigned object itself: the lowering converts
// its value.
void convert_operands(ExprNode *n, bool compound) {
  if (!compound) convert_to_word(n->left, word_of(n));
  convert_to_word(n->right, word_of(n));
}

int additive(ExprNode *n) {
  int lc = node_code(n->left), rc = node_code(n->right);
  if (arith(lc) && arith(rc)) {
    set_type_word(n, usual_conversions(value_word(n->left), n->right->ntyp->flags));
    convert_operands(n, compound_operator);
    return 1;
  }
  if (pointer(lc) && integer(rc)) return pointer_offset(n, n->left, n->right);
  if (n->kind == IC_ADD && integer(lc) && pointer(rc) && !compound_operator) return pointer_offset(n, n->right, n->left);
  // p -= q would store a difference into a pointer: an invalid operation.
  if (n->kind == IC_SUB && pointer(lc) && pointer(rc) && !compound_operator) return pointer_difference(n);
  if (n->kind == IC_SUB && integer(lc) && pointer(rc)) {
    error(99);
    return 0;
  }
  if (n->kind == IC_ADD && pointer(lc) && pointer(rc)) {
    error(96);
    return 0;
  }
  error(97, ic_names[n->kind]);
  return 0;
}

// The left operand of a node whose left operand has been typed already.
int typed_left(ExprNode *l) {
  if (!l || !l->ntyp) return 0;
  decay(l);
  return 1;
}

int left_operand(ExprNode *l, bool left_typed) { return left_typed ? typed_left(l) : value_operand(l); }

// `compound`: the operator node of op=, whose left operand is shared.
int type_binary(ExprNode *n, const type_desc *ctx, bool left_typed, bool compound) {
  ExprNode *l = n->left, *r = n->right;
  if (!l || !r) return 0;
  int ok = compound ? 1 : left_operand(l, left_typed);
  ok = value_operand(r) && ok;
  if (!ok) return 0;
  n->sidefx = l->sidefx | r->sidefx;
  int lc = node_code(l), rc = node_code(r);
  int lt = value_word(l), rt = r->ntyp->flags;
  switch (n->kind) {
    case IC_OR: case IC_EOR: case IC_AND:
      if (!integer(lc) || !integer(rc)) {
        error(90);
        return 0;
      }
      set_type_word(n, usual_conversions(lt, rt));
      convert_operands(n, compound);
      break;
    case IC_MOD:
      if (!integer(lc) || !integer(rc)) {
        error(101);
        return 0;
      }
      set_type_word(n, usual_conversions(lt, rt));
      convert_operands(n, compound);
      break;
    case IC_LSL: case IC_LSR:
      if (!integer(lc) || !integer(rc)) {
        error(101);
        return 0;
      }
      set_type_word(n, shift_type(l, ctx, n->kind));
      if (!compound) convert_to_word(l, word_of(n));  // the count keeps its own type
      check_shift_count(n);
      break;
    case IC_MUL: case IC_DIV:
      if (!arith(lc) || !arith(rc)) {
        error(94);
        return 0;
      }
      set_type_word(n, usual_conversions(lt, rt));
      convert_operands(n, compound);
      break;
    case IC_ADD: case IC_SUB:
      compound_operator = compound;
      ok = additive(n);
      compound_operator = false;
      if (!ok) return 0;
      break;
    default:
      ierror(0);
  }
  if (!typing.sizeof_depth && !compound) simplify(n);
  return 1;
}

// ---- comparisons and logical operators --------------------------------------------------
// Unsigned values are never below 0 nor above their type's maximum: a
// comparison against those bounds has a fixed result.  The operand's own
// range counts (an unsigned char promoted to int is still 0 to 255), or the
// comparison's when that is unsigned.
void check_unsigned_redundancy(ExprNode *n, int op_type) {
  int oc = type_code_of(op_type);
  if (!integer(oc)) return;
  int kind = n->kind;
  const ExprNode *c = n->right, *x = n->left;
  if (is_constant(n->left) && !is_constant(n->right)) {
    c = n->left;
    x = n->right;
    static const int mirrored[] = {IC_GT, IC_GE, IC_LT, IC_LE};  // lt le gt ge
    kind = mirrored[kind - IC_LT];
  }
  if (!is_constant(c) || is_constant(x)) return;
  int xc = code_of(x->ntyp);
  bool x_unsigned = integer(xc) && (x->ntyp->flags & Q_UNSIGNED);
  if (!x_unsigned && !(op_type & Q_UNSIGNED)) return;
  // The constant as the comparison sees it: -1 against an unsigned is its maximum.
  const_record converted{};
  write_constant(&converted, op_type, read_constant(c->val, c->ntyp->flags), c->ntyp->flags);
  host_value v = read_constant(converted, op_type);
  uint64_t max = target_umax[x_unsigned ? xc : oc];
  if ((v.u == 0 && (kind == IC_LT || kind == IC_GE)) || (v.u == max && (kind == IC_GT || kind == IC_LE)))
    error(165);
}

int type_comparison(ExprNode *n, bool left_typed) {
  ExprNode *l = n->left, *r = n->right;
  int ok = left_operand(l, left_typed);
  ok = value_operand(r) && ok;
  if (!ok) return 0;
  n->sidefx = l->sidefx | r->sidefx;
  int lc = node_code(l), rc = node_code(r);
  bool equality = n->kind == IC_EQ || n->kind == IC_NEQ;
  if (arith(lc) && arith(rc)) {
    if (n->kind >= IC_LT) check_unsigned_redundancy(n, usual_conversions(l->ntyp->flags, r->ntyp->flags));
  } else if (pointer(lc) && pointer(rc)) {
    int a = code_of(l->ntyp->next), b = code_of(r->ntyp->next);
    if (a != T_VOID && b != T_VOID && !compatible(l->ntyp->next, r->ntyp->next)) error(41);
  } else if ((pointer(lc) && integer(rc)) || (integer(lc) && pointer(rc))) {
    if (!is_zero_constant(pointer(lc) ? r : l)) error(40);
  } else {
    error(equality ? 93 : 92);
    return 0;
  }
  set_type_word(n, T_INT);
  if (!typing.sizeof_depth && is_constant(l) && is_constant(r)) fold_binary(n);
  return 1;
}

int type_logical(ExprNode *n, bool left_typed) {
  int ok = left_operand(n->left, left_typed);
  ok = value_operand(n->right) && ok;
  if (!ok) return 0;
  if (!scalar(node_code(n->left)) || !scalar(node_code(n->right))) {
    error(89);
    return 0;
  }
  n->sidefx = n->left->sidefx | n->right->sidefx;
  set_type_word(n, T_INT);
  if (!typing.sizeof_depth && is_constant(n->left) && is_constant(n->right)) fold_binary(n);
  return 1;
}

int type_sequence(ExprNode *n, bool left_typed) {
  int ok = left_operand(n->left, left_typed);
  ok = value_operand(n->right) && ok;
  if (!ok) return 0;
  set_type(n, clone_typ(n->right->ntyp));
  n->sidefx = n->left->sidefx | n->right->sidefx;
  return 1;
}

bool already_typed_kind(int kind) {
  switch (kind) {
    case IC_ADDRESS_ARRAY: case IC_FIRST_ELEMENT: case IC_PMULT: case IC_PCONSTANT: case IC_ADDI2P:
    case IC_SUBIFP: case IC_SUBPFP: case IC_BITFIELD: case IC_CONVERT: case NODE_REINTERPRET:
      return true;
    default:
      return false;
  }
}

// Binary kinds whose left operands may form long chains (a+b+c+...).
bool spine_kind(int k) { return k == IC_SEQUENCE || (k >= IC_LOR && k <= IC_MOD); }

int type_spine_node(ExprNode *n, const type_desc *ctx, bool left_typed) {
  switch (n->kind) {
    case IC_SEQUENCE: return type_sequence(n, left_typed);
    case IC_LOR: case IC_LAND: return type_logical(n, left_typed);
    case IC_EQ: case IC_NEQ: case IC_LT: case IC_LE: case IC_GT: case IC_GE:
      return type_comparison(n, left_typed);
    default: return type_binary(n, ctx, left_typed, false);
  }
}

// A left-deep chain is typed bottom-up without recursing down its spine.
int type_chain(ExprNode *n, const type_desc *ctx) {
  std::vector<ExprNode *> chain;
  for (ExprNode *x = n; x && spine_kind(x->kind); x = x->left) chain.push_back(x);
  int ok = 1;
  for (size_t i = chain.size(); i-- > 0 && ok;)
    ok = type_spine_node(chain[i], i == 0 ? ctx : nullptr, i + 1 < chain.size());
  return ok;
}

}  // namespace

ExprNode *vla_size_expression(const type_desc *t, int size_word) {
  ExprNode *n = new_node(NODE_REINTERPRET, runtime_size(t, size_word), nullptr);
  set_type_word(n, size_word);
  return n;
}

int type_node(ExprNode *n, const type_desc *ctx) {
  if (!n) ierror(0);
  switch (n->kind) {
    case IC_CONSTANT:
      if (!n->ntyp) set_type_word(n, T_INT);
      return 1;
    case IC_STRING:
      if (!n->ntyp) ierror(0);
      n->lvalue = 0;
      return 1;
    case NODE_COMPOUND_LITERAL:
      if (!n->ntyp) ierror(0);
      n->lvalue = 1;
      return 1;
    case IC_IDENTIFIER: return type_identifier(n, false);
    case IC_MOVE: case IC_SETADD: return type_assignment(n);
    case IC_COND: return type_conditional(n);
    case IC_SEQUENCE: case IC_LOR: case IC_LAND: case IC_OR: case IC_EOR: case IC_AND: case IC_LSL:
    case IC_LSR: case IC_ADD: case IC_SUB: case IC_MUL: case IC_DIV: case IC_MOD: case IC_EQ: case IC_NEQ:
    case IC_LT: case IC_LE: case IC_GT: case IC_GE:
      return type_chain(n, ctx);
    case IC_NEGATE: case IC_NOT: case IC_NEG: return n->left ? type_unary(n) : 0;
    case NODE_UNARY_PLUS: return n->left ? type_unary_plus(n) : 0;
    case IC_PREINC: case IC_POSTINC: case IC_PREDEC: case IC_POSTDEC: return type_increment(n);
    case IC_DREF_POINTER: return n->left ? type_dereference(n) : 0;
    case IC_ADDRESS:
      if (n->ntyp) return 1;  // made by decay
      return type_address(n);
    case IC_CAST: return n->left ? type_cast(n) : 0;
    case IC_CALL: return n->left ? type_call(n) : 0;
    case IC_DREF_STRUCT: return type_member(n);
    default:
      if (already_typed_kind(n->kind) && n->ntyp) return 1;
      std::printf("type_testing fuer diesen Operator (%d) noch nicht implementiert\n", n->kind);
      return 0;
  }
}

int type_expression(ExprNode *tree, const type_desc *context_type) {
  if (!tree) return 0;
  if (!typing.sizeof_depth) simple_fold(tree);
  return type_node(tree, context_type);
}
