// Typing of the unary operators, increments, dereference, address-of,
// casts, the conditional and member access with its bit-field nodes.
#include <cstdio>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace typing_detail {

// ---- unary operators --------------------------------------------------------------------
int type_unary(ExprNode *n) {
  ExprNode *l = n->left;
  // value_operand also decays the operand, so an array or function name arrives here as a pointer:
  // the logical not below accepts it, the two arithmetic operators refuse it.
  if (!value_operand(l)) return 0;
  int c = node_code(l);
  n->sidefx = l->sidefx;
  switch (n->kind) {
    case IC_NEGATE:
      if (!scalar(c)) {
        error(108);
        return 0;
      }
      // The result is int whatever the operand is, so the operand keeps its own type; only the two
      // cases below convert it.
      set_type_word(n, T_INT);
      break;
    case IC_NOT:
      if (!integer(c)) {
        error(109);
        return 0;
      }
      // Operand and result must have the same promoted type, since the operator works at one
      // width: for a char holding 1 the complement is taken on int and gives -2.
      set_type_word(n, promote(l->ntyp->flags) & ~Q_VOLATILE);
      convert_node(l, n->ntyp);
      break;
    default:  // IC_NEG
      if (!arith(c)) {
        error(107);
        return 0;
      }
      set_type_word(n, promote(l->ntyp->flags) & ~Q_VOLATILE);
      convert_node(l, n->ntyp);
      break;
  }
  // Inside sizeof only the type matters, so the tree stays unfolded.
  if (!typing.sizeof_depth && is_constant(l)) fold_binary(n);
  return 1;
}

// +x is the value of x after the integer promotions, never an lvalue.
int type_unary_plus(ExprNode *n) {
  ExprNode *l = n->left;
  if (!value_operand(l)) return 0;
  if (!arith(node_code(l))) {
    error(107);
    return 0;
  }
  int word = promote(l->ntyp->flags) & ~Q_VOLATILE;
  // convert_node only reads the type it is given, so the temporary is freed here.
  if (word_of(l) != word) {
    type_desc *t = make_type(word);
    convert_node(l, t);
    freetyp(t);
  }
  // The operand is detached and its contents moved into n, which keeps n as the root record. A
  // variable moved in this way brings its lvalue flag along, so the flag is cleared afterwards.
  n->left = nullptr;
  move_node(n, l);
  n->lvalue = 0;
  return 1;
}

// Uses type_node rather than value_operand because the object itself is needed: decay or the cast
// around a narrow unsigned bit-field would replace the lvalue by a plain value.
int type_increment(ExprNode *n) {
  ExprNode *l = n->left;
  if (!l || !type_node(l, nullptr)) return 0;
  if (!l->lvalue) {
    error(86);
    return 0;
  }
  if (!scalar(node_code(l))) {
    error(24);
    return 0;
  }
  if (l->ntyp->flags & Q_CONST) {
    error(87);
    return 0;
  }
  // Only a variable named directly is marked; an increment through a pointer or a member leaves
  // the variables below it unmarked.
  if (l->kind == IC_IDENTIFIER && l->o.v) l->o.v->flags |= V_ASSIGNED;
  set_type(n, clone_typ(l->ntyp));
  n->ntyp->flags &= ~Q_CONST;
  n->sidefx = 1;
  return 1;
}

// Types *p from the pointee of the decayed operand. The pointee belongs to the operand's type, so
// every use of it must come before the operand node is freed at the end.
int type_dereference(ExprNode *n) {
  ExprNode *l = n->left;
  if (!value_operand(l)) return 0;
  if (!pointer(node_code(l))) {
    error(111);
    return 0;
  }
  const type_desc *pointee = l->ntyp->next;
  if (!pointee || incomplete(pointee)) {
    error(112);
    return 0;
  }
  set_type(n, clone_typ(pointee));
  int c = code_of(pointee);
  // With int (*p)[4], *p is an array: it cannot be assigned to, but type_address still accepts it
  // by its type code.
  n->lvalue = c != T_ARRAY && c != T_FUNCTION;
  n->sidefx = l->sidefx | ((pointee->flags & Q_VOLATILE) ? 1 : 0);
  // Dereferencing the address of a whole array is replaced by a node that holds the array
  // directly. A nonzero byte offset rules this out, because it is stored in the node that is
  // dropped.
  if (l->kind == IC_ADDRESS_ARRAY && l->val.vmax == 0) {
    if (debug_mask & DEBUG_TYPING) std::printf("substitutet * and %s with FIRSTELEMENT\n", ic_names[IC_ADDRESS_ARRAY]);
    n->kind = IC_FIRST_ELEMENT;
    n->left = l->left;
    l->left = nullptr;
    free_node(l);
  }
  return 1;
}

// Address of a member reached through a constant pointer, as offsetof
// idioms write it.
bool constant_member_address(const ExprNode *l, int64_t *address) {
  // The recursion goes down to the constant pointer first and adds the member offsets on the way
  // back: base 0 with members at 8 and then 4 gives 12. When it returns false, the address has not
  // been written.
  if (l->kind == IC_DREF_STRUCT && l->left) {
    if (!constant_member_address(l->left, address)) return false;
    *address += l->val.vmax;
    return true;
  }
  if (l->kind == IC_DREF_POINTER && is_constant(l->left) && pointer(node_code(l->left))) {
    *address = static_cast<int64_t>(read_constant(l->left->val, l->left->ntyp->flags).u);
    return true;
  }
  return false;
}

int type_address(ExprNode *n) {
  ExprNode *l = n->left;
  if (!l) return 0;
  // Looked up before typing, so that an undeclared name gets this message and not the general one
  // from type_identifier.
  if (l->kind == IC_IDENTIFIER && l->identifier && !find_var(l->identifier, 0)) {
    error(116, l->identifier);
    return 0;
  }
  if (!type_node(l, nullptr)) return 0;
  int c = node_code(l);
  // Arrays and functions are not lvalues but do have addresses. Bit-fields are the reverse:
  // type_member may mark them as lvalues, so they need their own refusal below.
  bool addressable = l->lvalue || c == T_ARRAY || c == T_FUNCTION || l->kind == IC_STRING ||
                     l->kind == NODE_COMPOUND_LITERAL;
  if (!addressable || l->kind == IC_BITFIELD) {
    error(115);
    return 0;
  }
  if (l->kind == IC_IDENTIFIER && l->o.v) {
    if (l->o.v->storage_class == SC_REGISTER) {
      error(117);
      return 0;
    }
    l->o.v->flags |= V_ADDRESS_TAKEN;
  }
  n->sidefx = l->sidefx;
  // Cloned now because the branches below may free the operand. Each of them hands this type over
  // to n through set_type.
  type_desc *t = pointer_to(clone_typ(l->ntyp));
  int64_t address;
  if (!typing.sizeof_depth && constant_member_address(l, &address)) {  // &((T *)c)->m
    // The type word is saved first, since become_constant works on the node that owns the type by
    // then. The address goes into all three host fields and is read back as unsigned long.
    int pt = t->flags;
    set_type(n, t);
    host_value v{address, static_cast<uint64_t>(address), static_cast<double>(address)};
    become_constant(n, pt, v, T_LONG | Q_UNSIGNED);
    return 1;
  }
  // move_node brings in p's own type and lvalue flag, so the address type is set after the move
  // and the flag is cleared.
  if (l->kind == IC_DREF_POINTER) {  // &*p is p
    ExprNode *p = l->left;
    l->left = nullptr;
    free_node(l);
    move_node(n, p);
    set_type(n, t);
    n->lvalue = 0;
    return 1;
  }
  // Reverses the rewrite done by type_dereference, while the type stays pointer to element.
  if (l->kind == IC_FIRST_ELEMENT) {  // &a[0]: the array's address
    n->kind = IC_ADDRESS_ARRAY;
    n->left = l->left;
    l->left = nullptr;
    free_node(l);
  }
  set_type(n, t);
  return 1;
}

// ---- casts ------------------------------------------------------------------------------
int check_cast(const type_desc *to, const ExprNode *l) {
  int tc = code_of(to), sc = node_code(l);
  const type_desc *from = l->ntyp;
  if (tc == T_VOID) return 1;
  if (sc == T_VOID) {
    error(102);
    return 0;
  }
  // A cast to _Bool tests for nonzero: no bits are lost.
  bool to_bool = tc == T_CHAR && (to->flags & Q_BOOL);
  if (arith(tc) && arith(sc)) {
    // This message and those for sizes and alignment below do not reject the cast. Constants are
    // exempt, so an explicit (char)300 passes silently.
    if (integer(tc) && integer(sc) && !is_constant(l) && sizetab[tc] < sizetab[sc] && !to_bool) error(166);
    return 1;
  }
  if (pointer(tc) && !pointer(sc)) {
    if (!integer(sc)) {
      error(104);
      return 0;
    }
    // Constant zero is the null pointer and stays silent; other integer constants are reported but
    // still converted.
    if (is_constant(l) && !is_zero_constant(l)) error(81);
    if (sizetab[sc] > sizetab[tc]) error(103);
    return 1;
  }
  if (integer(tc) && pointer(sc)) {
    if (sizetab[tc] < sizetab[sc] && !to_bool) error(106);
    return 1;
  }
  if (pointer(tc) && pointer(sc)) {
    const type_desc *a = to->next, *b = from->next;
    // Alignment is compared only when both pointees are complete objects. Casting char * to int *
    // is reported where int needs the stricter alignment; the opposite direction is not.
    if (a && b && !incomplete(a) && !incomplete(b) && code_of(a) != T_FUNCTION && code_of(b) != T_FUNCTION &&
        type_align(a) > type_align(b))
      error(167);
    return 1;
  }
  // Equal type codes are not enough for structures and unions, which must be the same one; for
  // vectors the code decides.
  if (tc == sc && (is_struct_or_union_code(tc) ? same_struct(to, from) : is_vector_code(tc))) return 1;
  error(105);
  return 0;
}

int type_cast(ExprNode *n) {
  // The target type has to be in the node before typing starts; a cast without one is an internal
  // error.
  if (!n->ntyp) ierror(0);
  ExprNode *l = n->left;
  if (!value_operand(l)) return 0;
  if (!check_cast(n->ntyp, l)) return 0;
  n->sidefx = l->sidefx;
  int tc = code_of(n->ntyp);
  // The value is read in the operand's type and stored in the target's, so (unsigned char)300
  // becomes the constant 44 with 8-bit chars. The source type word is copied out first because
  // folding frees the operand.
  if (!typing.sizeof_depth && is_constant(l) && scalar(tc)) {
    int from = l->ntyp->flags;
    host_value v = read_constant(l->val, from);
    become_constant(n, n->ntyp->flags, v, from);
  }
  return 1;
}

// ---- the conditional --------------------------------------------------------------------
int type_conditional(ExprNode *n) {
  ExprNode *c = n->left, *colon = n->right;
  if (!c || !colon || colon->kind != IC_COLON) return 0;
  // All three operands are typed even after a failure, so one pass reports the errors of each.
  int ok = value_operand(c);
  ok = value_operand(colon->left) && ok;
  ok = value_operand(colon->right) && ok;
  if (!ok) return 0;
  if (!scalar(node_code(c))) {
    error(29);
    return 0;
  }
  ExprNode *x = colon->left, *y = colon->right;
  int xc = node_code(x), yc = node_code(y);
  type_desc *t = nullptr;
  // The first matching rule decides: char and double give double, int * and void * give void * in
  // either order, and a pointer with constant zero gives the pointer type.
  if (arith(xc) && arith(yc)) t = make_type(usual_conversions(x->ntyp->flags, y->ntyp->flags) & ~Q_VOLATILE);
  else if (pointer(xc) && pointer(yc) &&
           (compatible(x->ntyp->next, y->ntyp->next) || code_of(x->ntyp->next) == T_VOID))
    t = clone_typ(x->ntyp);
  else if (pointer(xc) && pointer(yc) && code_of(y->ntyp->next) == T_VOID) t = clone_typ(y->ntyp);
  else if (pointer(xc) && integer(yc) && is_zero_constant(y)) t = clone_typ(x->ntyp);
  else if (integer(xc) && pointer(yc) && is_zero_constant(x)) t = clone_typ(y->ntyp);
  else if (is_struct_or_union_code(xc) && same_struct(x->ntyp, y->ntyp)) t = clone_typ(x->ntyp);
  else if (xc == T_VOID && yc == T_VOID) t = make_type(T_VOID);
  if (!t) {
    error(31);
    return 0;
  }
  // Two pointers: the result points to a type with the qualifiers of both.
  if (pointer(xc) && pointer(yc) && t->next)
    t->next->flags |= (x->ntyp->next->flags | y->ntyp->next->flags) & (Q_CONST | Q_VOLATILE);
  convert_node(x, t);
  convert_node(y, t);
  // Each node owns its type, so the colon node gets a copy and n takes the original.
  set_type(colon, clone_typ(t));
  set_type(n, t);
  n->sidefx = c->sidefx | x->sidefx | y->sidefx;
  if (is_constant(c) && !typing.sizeof_depth) {
    trace("constant conditional-expression simplified\n");
    bool first = !is_zero_constant(c);
    ExprNode *keep = first ? x : y;
    // The chosen branch is unhooked first, otherwise freeing the colon node would free it too.
    if (first) colon->left = nullptr;
    else colon->right = nullptr;
    free_tree(c);
    free_tree(colon);
    n->left = n->right = nullptr;
    move_node(n, keep);
    if (!n->ntyp) set_type(n, clone_typ(t));
  }
  return 1;
}

// ---- members ----------------------------------------------------------------------------
int type_member(ExprNode *n) {
  ExprNode *l = n->left, *m = n->right;
  if (!l || !m || m->kind != IC_MEMBER || !m->identifier) return 0;
  if (!type_node(l, nullptr)) return 0;
  int c = node_code(l);
  if (!is_struct_or_union_code(c)) {
    error(8);
    return 0;
  }
  if (incomplete(l->ntyp)) {
    error(11);
    return 0;
  }
  struct_member *sm = find_member(l->ntyp->exact, m->identifier);
  if (!sm) {
    error(23, m->identifier);
    return 0;
  }
  // The offset counts from the structure directly to the left; for a.b.c each access node carries
  // its own part.
  n->val.vmax = member_offset(l->ntyp, m->identifier);
  set_type(n, clone_typ(sm->type));
  // A member inherits const and volatile from its structure, which is how type_increment comes to
  // refuse a member of a const object.
  n->ntyp->flags |= l->ntyp->flags & (Q_CONST | Q_VOLATILE);
  int mc = code_of(sm->type);
  n->lvalue = l->lvalue && mc != T_ARRAY && mc != T_FUNCTION;
  n->sidefx = l->sidefx | ((n->ntyp->flags & Q_VOLATILE) ? 1 : 0);
  // A negative bit offset marks an ordinary member. For a bit-field the access moves into a child
  // and n becomes the bit-field node around it, so type, position and lvalue flag must be set on n
  // after the wrapping.
  if (sm->bit_offset >= 0) {
    ExprNode *access = wrap_node(n, IC_BITFIELD);
    set_type(n, clone_typ(access->ntyp));
    n->bfoffset = sm->bit_offset;
    n->bfwidth = sm->bit_width;
    n->lvalue = access->lvalue;
  }
  return 1;
}

}  // namespace typing_detail
