// Typing helpers: promotions and the usual arithmetic conversions on the
// target's sizes, constant reading and writing, node surgery, decay, type
// compatibility and the assignment compatibility test.
#include <cmath>
#include <cstdio>

#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/options.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

// Supplies the type arithmetic, constant access and tree surgery that typing an expression rests
// on. A constant changes type by being read in its old type into a host_value and written back in
// the new one; both steps pass through the shared mirrors, so a read copies the values out before
// another load replaces them. Nodes own their type descriptor, and the helpers that retype a node
// release the old one. The assignment test draws on all of this: it decays the source, reports
// lossy constants and pointer mismatches, and answers 1 for accepted or 0 for refused.
typing_state typing;

namespace typing_detail {

// Enumerations are reported as int and a missing type as 0, so callers can compare codes without
// handling either case themselves.
int code_of(const type_desc *t) {
  if (!t) return 0;
  int c = type_code_of(t->flags);
  return c == T_ENUM ? T_INT : c;
}

int node_code(const ExprNode *n) { return n && n->ntyp ? code_of(n->ntyp) : 0; }

type_desc *make_type(int flags) {
  type_desc *t = new_typ();
  t->flags = flags;
  return t;
}

type_desc *pointer_to(type_desc *pointee) {
  type_desc *t = make_type(pointee ? pointer_kind_of_type(pointee) : T_NPOINTER);
  t->next = pointee;
  return t;
}

void set_type(ExprNode *n, type_desc *t) {
  // Handing a node the descriptor it already has must not free it, hence the comparison.
  if (n->ntyp && n->ntyp != t) freetyp(n->ntyp);
  n->ntyp = t;
}

void set_type_word(ExprNode *n, int flags) { set_type(n, make_type(flags)); }

bool is_constant(const ExprNode *n) { return n && n->kind == IC_CONSTANT && n->ntyp; }

bool is_zero_constant(const ExprNode *n) {
  if (!is_constant(n)) return false;
  host_value v = read_constant(n->val, n->ntyp->flags);
  return is_float_code(code_of(n->ntyp)) ? v.d == 0.0 : v.u == 0;
}

ExprNode *int_node(int kind, int typf, int64_t v) {
  ExprNode *n = new_node(kind, nullptr, nullptr);
  set_type_word(n, typf);
  n->val = make_int_constant(v, typf);
  return n;
}

// Rewrites the node in place, so a parent's pointer to it stays valid, and releases both operands
// and the argument list. The caller must have read v out of the operands beforehand; source_typf
// tells which form of v holds the value.
void become_constant(ExprNode *n, int typf, const host_value &v, int source_typf) {
  free_tree(n->left);
  free_tree(n->right);
  for (ArgEntry *a = n->alist; a;) {
    ArgEntry *next = a->next;
    free_tree(a->arg);
    myfree(a);
    a = next;
  }
  n->alist = nullptr;
  n->left = n->right = nullptr;
  n->kind = IC_CONSTANT;
  n->lvalue = n->sidefx = 0;
  n->val = const_record{};
  // A pointer keeps its pointee (casts of constants to pointer types).
  int word = typf & ~(Q_VOLATILE | Q_PVOLATILE | Q_CONST);
  if (n->ntyp && type_code_of(n->ntyp->flags) == type_code_of(typf)) n->ntyp->flags = word;
  else set_type_word(n, word);
  write_constant(&n->val, typf, v, source_typf);
}

// Only the descriptor of dst is released here. Its operands must already be detached or freed,
// because the copy overwrites the links to them. Afterwards src is gone and its operands belong to
// dst.
void move_node(ExprNode *dst, ExprNode *src) {
  if (dst->ntyp && dst->ntyp != src->ntyp) freetyp(dst->ntyp);
  *dst = *src;
  myfree(src);
}

// Puts a new node of the given kind above n while n keeps its address. The old content, including
// the type, moves to the child, so n has no type until the caller sets one.
ExprNode *wrap_node(ExprNode *n, int kind) {
  ExprNode *child = new_node(0, nullptr, nullptr);
  *child = *n;
  *n = ExprNode{};
  n->kind = kind;
  n->left = child;
  n->sidefx = child->sidefx;
  return child;
}

int size_type_word() { return (target_size_type & TYPE_MASK) == T_INT ? T_INT : T_LONG; }

void trace(const char *text) {
  if (debug_mask & DEBUG_TYPING) std::fputs(text, stdout);
}

bool same_struct(const type_desc *a, const type_desc *b) {
  return code_of(a) == code_of(b) && a->exact == b->exact;
}

// Compatible types, qualifiers of the outermost level ignored.
bool compatible(const type_desc *a, const type_desc *b) {
  if (!a || !b) return a == b;
  int ca = code_of(a), cb = code_of(b);
  // Only the pointees decide: two pointers of different kinds are compatible when what they point
  // to is.
  if (is_pointer_code(ca) && is_pointer_code(cb)) return compatible(a->next, b->next);
  if (ca != cb) return false;
  if (is_integer_code(ca) && ((a->flags ^ b->flags) & Q_UNSIGNED)) return false;
  switch (ca) {
    case T_STRUCT: case T_UNION: return a->exact == b->exact;
    // Size 0 stands for an unspecified length and matches any other, but the element types must
    // still agree.
    case T_ARRAY: return (a->size == 0 || b->size == 0 || a->size == b->size) && compatible(a->next, b->next);
    case T_FUNCTION: return compatible(a->next, b->next);
    default: return true;
  }
}

}  // namespace typing_detail

using namespace typing_detail;

// ---- promotions and conversions -------------------------------------------------------
int promote(int t) {
  int keep = t & Q_VOLATILE;
  int c = type_code_of(t);
  if (c == T_ENUM) return T_INT | keep;
  if (c != T_CHAR && c != T_SHORT) return t & (TYPE_MASK | Q_UNSIGNED | Q_VOLATILE);
  // An unsigned narrow type becomes signed int only if int is strictly larger. With a 2-byte
  // short, unsigned short gives int where int has 4 bytes and unsigned int where int has 2. A
  // Q_BOOL type fits in any case.
  bool fits = !(t & Q_UNSIGNED) || (t & Q_BOOL) || sizetab[c] < sizetab[T_INT];
  return (fits ? T_INT : T_INT | Q_UNSIGNED) | keep;
}

int default_promotion(int t) {
  if (type_code_of(t) == T_FLOAT) return T_DOUBLE | (t & Q_VOLATILE);
  return promote(t);
}

int usual_conversions(int t1, int t2) {
  int keep = (t1 | t2) & Q_VOLATILE;
  int c1 = type_code_of(t1), c2 = type_code_of(t2);
  if (is_float_code(c1) || is_float_code(c2)) {
    int f1 = is_float_code(c1) ? c1 : 0, f2 = is_float_code(c2) ? c2 : 0;
    // Takes the higher type code as the wider floating type; an integer operand counts as 0 here
    // and so never wins.
    return (f1 > f2 ? f1 : f2) | keep;
  }
  t1 = promote(t1);
  t2 = promote(t2);
  c1 = type_code_of(t1);
  c2 = type_code_of(t2);
  bool u1 = t1 & Q_UNSIGNED, u2 = t2 & Q_UNSIGNED;
  if (c1 == c2) return c1 | ((u1 || u2) ? Q_UNSIGNED : 0) | keep;
  int high = c1 > c2 ? c1 : c2, low = c1 > c2 ? c2 : c1;
  bool high_unsigned = c1 > c2 ? u1 : u2, low_unsigned = c1 > c2 ? u2 : u1;
  if (high_unsigned) return high | Q_UNSIGNED | keep;
  // A signed type of higher rank wins only if it can hold every value of the unsigned one. Long
  // with unsigned int gives long when long has 8 bytes and int 4, but unsigned long when both have
  // 4.
  if (!low_unsigned || sizetab[high] > sizetab[low]) return high | keep;
  return high | Q_UNSIGNED | keep;
}

// ---- constants ----------------------------------------------------------------------
host_value read_constant(const const_record &c, int typf) {
  // The load fills the signed, unsigned and floating mirrors, and the result is a snapshot of all
  // three, so it survives later loads.
  load_constant(&c, typf);
  return host_value{mirrors.vmax, mirrors.vumax, mirrors.vldouble};
}

// Loads the mirrors from the member of v that the source type selects, then stores them in the
// target type. Choosing the wrong source type would read a member the caller may not have filled.
void write_constant(const_record *c, int typf, const host_value &v, int source_typf) {
  int sc = type_code_of(source_typf);
  if (is_float_code(sc)) {
    set_mirrors_double(v.d);
  } else if ((source_typf & Q_UNSIGNED) || is_pointer_code(sc)) {
    set_mirrors_unsigned(v.u);
  } else {
    set_mirrors_signed(v.s);
  }
  if (type_code_of(typf) == T_CHAR && (typf & Q_BOOL)) {
    // Tested on the source value before any narrowing, so 0.5 or 256 becomes 1 instead of being
    // cut to 0.
    bool nonzero = is_float_code(sc) ? v.d != 0.0 : v.u != 0;
    set_mirrors_unsigned(nonzero ? 1 : 0);
  }
  int tc = type_code_of(typf);
  store_constant(c, tc == T_ENUM ? (typf & ~TYPE_MASK) | T_INT : typf);
}

// Leaves *value untouched when it returns false.
bool constant_integer(const ExprNode *node, int64_t *value) {
  if (!is_constant(node)) return false;
  // A floating constant is no integer constant (array sizes, widths,
  // designators), even when its value is whole.
  if (is_float_code(code_of(node->ntyp))) return false;
  *value = read_constant(node->val, node->ntyp->flags).s;
  return true;
}

void convert_constant_node(ExprNode *node, int typf) {
  // The old flags and value must be taken first, since set_type_word frees the descriptor they are
  // read through.
  int from = node->ntyp->flags;
  host_value v = read_constant(node->val, from);
  set_type_word(node, typf);
  write_constant(&node->val, typf, v, from);
}

// ---- decay -----------------------------------------------------------------------------
void decay(ExprNode *node) {
  int c = node_code(node);
  if (c != T_ARRAY && c != T_FUNCTION) return;
  // The pointee is cloned because the original descriptor stays with the operand that wrap_node
  // pushes down, and two nodes must not own one descriptor. It has to happen before the wrap,
  // which clears the type of node.
  type_desc *pointee = c == T_ARRAY ? clone_typ(node->ntyp->next) : clone_typ(node->ntyp);
  if (c == T_ARRAY && (node->ntyp->flags & Q_CONST)) pointee->flags |= Q_CONST;
  ExprNode *child = wrap_node(node, c == T_ARRAY ? IC_ADDRESS_ARRAY : IC_ADDRESS);
  (void)child;
  set_type(node, pointer_to(pointee));
}

// ---- assignment compatibility ----------------------------------------------------------
namespace {

// Equality of two integers read with their own signedness.
bool same_value(const host_value &a, bool a_unsigned, const host_value &b, bool b_unsigned) {
  if (a_unsigned == b_unsigned) return a_unsigned ? a.u == b.u : a.s == b.s;
  const host_value &u = a_unsigned ? a : b, &s = a_unsigned ? b : a;
  // A negative signed value equals no unsigned one, although its bits may match: -1 is not the
  // largest uint64_t.
  return s.s >= 0 && static_cast<uint64_t>(s.s) == u.u;
}

// Whether the constant changed when converted to `target` and read back.
void check_constant_conversion(int target, const ExprNode *node) {
  int source = node->ntyp->flags;
  int tc = type_code_of(target), sc = code_of(node->ntyp);
  host_value v = read_constant(node->val, source);
  const_record c{};
  write_constant(&c, target, v, source);
  host_value w = read_constant(c, target);
  bool target_unsigned = (target & Q_UNSIGNED) != 0;
  if (is_float_code(tc) && is_float_code(sc)) {
    // Rounding to a narrower floating type is no truncation; a value
    // beyond its range is.
    if (std::isfinite(v.d) && !std::isfinite(w.d)) error(363);
    return;
  }
  if (is_float_code(tc) || is_float_code(sc)) {
    // With one floating side the comparison is made in double: 3.5 stored in an int reads back as
    // 3.0 and is reported, 3.0 is not.
    double back = is_float_code(tc) ? w.d : (target_unsigned ? static_cast<double>(w.u) : static_cast<double>(w.s));
    if (back != v.d) error(363);
    return;
  }
  bool source_unsigned = (source & Q_UNSIGNED) != 0;
  if (same_value(w, target_unsigned, v, source_unsigned)) return;
  // Read the stored bits with the other signedness: equal means only the sign changed.
  host_value x = read_constant(c, target ^ Q_UNSIGNED);
  // With an 8-bit signed char target, 200 reads back as -56 but as 200 when taken unsigned, so
  // only the sign changed and 362 is given. 300 reads back as 44 either way, which is 363.
  bool sign_only = same_value(x, !target_unsigned, v, source_unsigned);
  error(sign_only ? 362 : 363);
}

bool is_bool(int typf) { return type_code_of(typf) == T_CHAR && (typf & Q_BOOL); }

// Mismatches are reported but the assignment is still accepted, so the result is 1 on each path.
int check_pointer_assignment(const type_desc *target, const type_desc *source) {
  const type_desc *tp = target->next, *sp = source->next;
  int tpc = code_of(tp), spc = code_of(sp);
  // A void pointer goes with any object pointer in both directions, but not with a function
  // pointer.
  bool void_ok = (tpc == T_VOID && spc != T_FUNCTION) || (spc == T_VOID && tpc != T_FUNCTION);
  if (!void_ok && !compatible(tp, sp)) {
    if (!option_given(GO_ECPP)) error(85);
    return 1;
  }
  int tq = tp ? tp->flags : 0, sq = sp ? sp->flags : 0;
  if ((sq & Q_CONST) && !(tq & Q_CONST)) error(91);
  if ((sq & Q_VOLATILE) && !(tq & Q_VOLATILE)) error(100);
  if ((sq & Q_RESTRICT) && !(tq & Q_RESTRICT)) error(298);
  // One level further down a qualifier difference in either direction is reported, unlike the
  // tests above, which object only to a qualifier being dropped.
  if (is_pointer_code(tpc) && is_pointer_code(spc) && tp->next && sp->next &&
      ((tp->next->flags ^ sp->next->flags) & (Q_CONST | Q_VOLATILE)))
    error(110);
  return 1;
}

}  // namespace

// Can change the tree: an array or function given to a scalar target is turned into a pointer, so
// callers must read the type of node again afterwards.
int check_assignment(const type_desc *target, ExprNode *node) {
  if (!target || !node || !node->ntyp) ierror(0);
  int tc = code_of(target);
  // An array or function given to a scalar (a returned value) is used as a
  // pointer; operands of assignments and arguments have decayed already.
  if (is_scalar_code(tc)) decay(node);
  int sc = node_code(node);
  if (is_arith_code(tc) && is_arith_code(sc)) {
    if (is_constant(node)) {
      // _Bool takes any value as 0 or 1: nothing is lost.
      if (!is_bool(target->flags)) check_constant_conversion(target->flags, node);
    } else if (is_integer_code(tc) && is_integer_code(sc) && !is_bool(target->flags) &&
               sizetab[sc] > sizetab[tc]) {
      // The value is unknown here, so the sizes alone decide; a change of signedness at equal size
      // passes silently.
      error(166);
    }
    return 1;
  }
  if (is_bool(target->flags) && is_pointer_code(sc)) return 1;
  if (is_struct_or_union_code(tc)) {
    // A union target with any other source is refused as a kind mismatch; a struct target falls
    // through to same_struct, which also fails on differing codes.
    if (tc == T_UNION && sc != T_UNION) {
      error(39);
      return 0;
    }
    if (!same_struct(target, node->ntyp)) {
      error(38);
      return 0;
    }
    return 1;
  }
  if (is_pointer_code(tc) && is_pointer_code(sc)) return check_pointer_assignment(target, node->ntyp);
  if (is_pointer_code(tc) && is_integer_code(sc) && is_constant(node)) {
    // Constant 0 is the null pointer and passes quietly; other integer constants are reported but
    // accepted. An integer that is not constant reaches the refusal at the end.
    if (!is_zero_constant(node)) error(113);
    return 1;
  }
  if (is_vector_code(tc) && tc == sc) return 1;
  error(39);
  return 0;
}
