// The dispatch of the lowering over the node kinds, the general rule for
// operator nodes, and the operand helpers the other lower files share.
#include "ic/lower.h"

#include <cstdio>
#include <vector>

#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace lower_detail {

// The node whose result lower_void is throwing away, or null. It stays set while the node's
// operands are lowered too, so compare it with the node in hand rather than test it for null.
const ExprNode *discarded_value = nullptr;

bool opt_on() { return (optflags & OPT_ON) != 0; }

// Reduces a declaration's type flags to what an IC carries: enums count as int, and other
// qualifiers are dropped.
int ic_word(int flags) {
  int code = type_code_of(flags);
  if (code == T_ENUM) code = T_INT;
  return code | (flags & (Q_UNSIGNED | Q_VOLATILE | Q_BOOL));
}

int node_word(const ExprNode *n) { return n && n->ntyp ? ic_word(n->ntyp->flags) : 0; }

// OP_CONST together with DREFOBJ is an object in memory at a constant address, not a value known
// here, so both bits are tested.
bool is_constant_operand(const operand &o) { return (o.flags & (OP_CONST | DREFOBJ)) == OP_CONST; }

operand constant_operand(int64_t value, int typf) {
  operand o{};
  o.flags = OP_CONST;
  o.val = make_int_constant(value, typf);
  return o;
}

IC *append(int code, int typf, const operand *q1, const operand *q2, const operand *z, int typf2) {
  IC *p = new_IC();
  p->code = code;
  p->typf = typf;
  p->typf2 = typf2;
  if (q1) p->q1 = *q1;
  if (q2) p->q2 = *q2;
  if (z) p->z = *z;
  append_ic(p);
  return p;
}

// A branch has no operands; its target label travels in the typf field.
void append_branch(int code, int label) { append(code, label, nullptr, nullptr, nullptr); }

// q2 of a move is not a real operand: only its val.vmax is set, to the size in bytes. Without t
// the size comes from sizetab, which has no entry for codes above MAX_TYPE, so an aggregate needs
// its type passed in. typf2 holds the alignment, for aggregates only.
void move_to(const operand &source, const operand &target, int typf, const type_desc *t) {
  operand size{};
  int c = type_code_of(typf);
  bool aggregate = c == T_ARRAY || is_struct_or_union_code(c) || is_vector_code(c);
  size.val.vmax = t ? type_size(t) : (c <= MAX_TYPE ? sizetab[c] : 0);
  int alignment = t ? static_cast<int>(type_align(t)) : (c <= MAX_TYPE ? static_cast<int>(align[c]) : 0);
  IC *p = new_IC();
  p->code = IC_MOVE;
  p->typf = typf;
  p->typf2 = aggregate ? alignment : 0;
  p->q1 = source;
  p->q2 = size;
  p->z = target;
  append_ic(p);
}

operand copy_to_scratch(const operand &o, int typf) {
  operand z = scratch_operand(typf);
  move_to(o, z, typf, nullptr);
  return z;
}

// The pointer operand behind a DREFOBJ operand, as a value of its own.
operand dereferenced(const operand &pointer, int pointer_typf) {
  operand p = pointer;
  if (p.flags & VARADR) {  // *&x is x
    p.flags &= ~VARADR;
    return p;
  }
  // One operand can express only one level of indirection, so a pointer that itself lies behind a
  // pointer is loaded into a scratch first. For **pp, *pp is copied and the copy gets DREFOBJ.
  if (p.flags & DREFOBJ) p = copy_to_scratch(p, pointer_typf);
  p.flags |= DREFOBJ;
  p.dtyp = pointer_typf;
  return p;
}

// Adding to the address of a variable costs no IC: &x with offset 4, plus 8, is just &x with
// offset 12. Other pointers get an add-int-to-pointer into a new scratch; the operand passed in is
// not changed.
operand add_offset(const operand &pointer, int64_t offset, int pointer_typf) {
  if (offset == 0) return pointer;
  if (pointer.flags & VARADR) {
    operand p = pointer;
    p.val.vmax += offset;
    return p;
  }
  int st = target_size_type & (TYPE_MASK | Q_UNSIGNED);
  operand c = constant_operand(offset, st);
  operand z = scratch_operand(pointer_typf);
  append(IC_ADDI2P, st, &pointer, &c, &z, pointer_typf);
  return z;
}

// The inverse of dereferenced: for an object behind a pointer the address is that pointer, so
// dropping DREFOBJ is enough. A variable becomes an address constant, which is no longer a
// register or scratch value, hence the cleared flags. Anything else has no address and is an
// internal error.
operand address_of(const operand &object, int64_t offset, int pointer_typf) {
  if (object.flags & DREFOBJ) {
    operand p = object;
    p.flags &= ~DREFOBJ;
    p.dtyp = 0;
    return add_offset(p, offset, pointer_typf);
  }
  if (object.flags & OP_VAR) {
    operand a = object;
    a.flags = (a.flags & ~(OP_REG | OP_SCRATCH)) | VARADR;
    a.val.vmax += offset;
    return a;
  }
  ierror(0);
  return object;
}

}  // namespace lower_detail

using namespace lower_detail;

namespace {

// Constant folding of the integer operations the typing stage leaves.
bool fold(int code, int typf, const operand &q1, const operand *q2, operand *out) {
  if (!is_constant_operand(q1) || (q2 && !is_constant_operand(*q2))) return false;
  int c = type_code_of(typf);
  if (!is_integer_code(c) && !is_pointer_code(c)) return false;
  host_value a = read_constant(q1.val, typf), b{};
  // A shift count has a type of its own, so it is read as int and not with the type of the shifted
  // value.
  if (q2) b = read_constant(q2->val, code == IC_LSL || code == IC_LSR ? T_INT : typf);
  host_value r{};
  switch (code) {
    case IC_AND: r.u = a.u & b.u; break;
    case IC_OR: r.u = a.u | b.u; break;
    case IC_EOR: r.u = a.u ^ b.u; break;
    case IC_ADD: r.u = a.u + b.u; break;
    case IC_SUB: r.u = a.u - b.u; break;
    case IC_MUL: case IC_PMULT: r.u = a.u * b.u; break;
    // Host shifts by 64 or more, or by a negative count, are undefined in C++, so such a left
    // shift gives 0, while such a right shift is left unfolded.
    case IC_LSL: r.u = b.s >= 0 && b.s < 64 ? a.u << b.s : 0; break;
    case IC_LSR:
      if (b.s < 0 || b.s >= 64) return false;
      // Unsigned values shift in zeros and signed ones keep the sign: -8 >> 1 gives -4.
      r.u = (typf & Q_UNSIGNED) ? a.u >> b.s : static_cast<uint64_t>(a.s >> b.s);
      break;
    case IC_NOT: r.u = ~a.u; break;
    // Unsigned arithmetic wraps, so negating the smallest signed value does not overflow on the
    // host.
    case IC_NEG: r.u = 0 - a.u; break;
    // Division and remainder end up here and are not folded, so a zero divisor is never evaluated.
    default: return false;
  }
  r.s = static_cast<int64_t>(r.u);
  r.d = static_cast<double>(r.s);
  *out = operand{};
  out->flags = OP_CONST;
  write_constant(&out->val, typf, r, (typf & Q_UNSIGNED) ? T_LLONG | Q_UNSIGNED : T_LLONG);
  return true;
}

// A multiplication, or an unsigned division or remainder, by a power of two
// that append_ic turns into a shift or a mask: no library call for it.
bool reduced_by_append(int code, int typf, const operand *q2) {
  // Signed division is left out because a shift rounds down while division rounds toward zero: -3
  // / 2 is -1, but -3 >> 1 is -2.
  bool candidate = code == IC_MUL || ((code == IC_DIV || code == IC_MOD) && (typf & Q_UNSIGNED));
  if (!candidate || !q2 || !is_constant_operand(*q2) || !is_integer_code(type_code_of(typf))) return false;
  host_value v = read_constant(q2->val, typf);
  int k1 = pow2(v.u);
  // k1 is one more than the shift count, leaving 0 to mean "not a power of two". With 8-bit chars
  // and a 4-byte long, counts above 31 are refused.
  if (k1 == 0 || k1 - 1 > char_bit * sizetab[T_LONG] - 1) return false;
  // The shift or mask that append_ic makes instead must not need a routine of
  // its own (long long): then the routine of the operation itself is called.
  int reduced = code == IC_MUL ? IC_LSL : code == IC_DIV ? IC_LSR : IC_AND;
  return library_routine(reduced, typf, typf) == nullptr;
}

}  // namespace

namespace lower_detail {

// With the optimizer on, the answer is always nullptr: plain ICs are emitted and calls are left to
// its own library-call insertion.
const char *needed_library_routine(int code, int typf, const operand *q2, int typf2) {
  if (opt_on() || reduced_by_append(code == IC_PMULT ? IC_MUL : code, typf, q2)) return nullptr;
  return library_routine(code == IC_PMULT ? IC_MUL : code, typf, typf2);
}

// Tries the cheapest form first: a folded constant without any IC, then a library call, then an IC
// into a new scratch. q2 is nullptr for unary operations.
operand operation(int code, int typf, const operand &q1, const operand *q2, int typf2) {
  operand folded;
  if (fold(code, typf, q1, q2, &folded)) return folded;
  if (const char *name = needed_library_routine(code, typf, q2, typf2)) {
    // Only shifts have a second operand of a different type; the others take both operands in
    // typf.
    int t2 = (code == IC_LSL || code == IC_LSR) ? typf2 : typf;
    return library_operation(name, q1, typf, q2, t2, typf);
  }
  if (code == IC_PMULT) code = IC_MUL;
  operand z = scratch_operand(typf);
  append(code, typf, &q1, q2, &z, typf2);
  return z;
}

}  // namespace lower_detail

namespace {

// The node that produced a discarded operand: casts and conversions that needed no
// code and the right operands of commas hand their operand through unchanged.
const ExprNode *producing_node(const ExprNode *n) {
  for (;;) {
    const ExprNode *inner = nullptr;
    if (n->kind == IC_CAST || n->kind == IC_CONVERT || n->kind == NODE_REINTERPRET)
      inner = n->left;
    else if (n->kind == IC_SEQUENCE)
      inner = n->right;
    if (!inner || !same_operand(&inner->o, &n->o)) return n;
    n = inner;
  }
}

bool is_object_access(int kind) {
  return kind == IC_IDENTIFIER || kind == IC_DREF_POINTER || kind == IC_DREF_STRUCT || kind == IC_FIRST_ELEMENT;
}

// Reading a volatile object is a side effect even when the value is thrown away:
// an operand that still names such an object (no IC has read it yet) gets a test
// of its own, which every later pass and the code generator keep. True when the
// test was appended (it used up the operand's scratch register).
bool read_discarded_volatile(const ExprNode *n, const operand &o) {
  if ((o.flags & (OP_VAR | DREFOBJ)) == 0 || (o.flags & (VARADR | OP_CONST))) return false;
  if ((o.flags & OP_REG) && !(o.flags & DREFOBJ)) return false;
  const ExprNode *access = producing_node(n);
  if (!is_object_access(access->kind) || !access->ntyp) return false;
  int flags = access->ntyp->flags;
  if (!(flags & Q_VOLATILE) || !is_scalar_code(type_code_of(flags))) return false;
  append(IC_TEST, ic_word(flags), &o, nullptr, nullptr, 0);
  return true;
}

// The value of n is not used.
void discard(const ExprNode *n, const operand *o) {
  if (!read_discarded_volatile(n, *o)) release_result(o);
}

void lower_operands(ExprNode *n) {
  if (n->left) lower_expr(n->left, 0, 0);
  if (n->right) lower_expr(n->right, 0, 0);
}

// Relies on the numeric order of the IC codes. Comparisons lie inside the range but are excluded,
// since they are lowered as conditions. Renumbering the codes affects this test and
// is_condition_kind.
bool binary_kind(int kind) {
  return (kind >= IC_OR && kind <= IC_MOD && kind != IC_EQ && kind != IC_NEQ && !(kind >= IC_LT && kind <= IC_GE)) ||
         kind == IC_PMULT;
}

// The IC of one binary node whose operands have been lowered.
void emit_binary(ExprNode *n) {
  int typf = node_word(n);
  int typf2 = 0;
  if (n->kind == IC_LSL || n->kind == IC_LSR) typf2 = node_word(n->right);
  n->o = operation(n->kind, typf, n->left->o, &n->right->o, typf2);
}

// Left-deep chains (a+b+c+..., a,b,c,...) are lowered bottom-up without
// recursing down their left operands.
void lower_chain(ExprNode *n) {
  std::vector<ExprNode *> chain;
  for (ExprNode *x = n; x && (binary_kind(x->kind) || x->kind == IC_SEQUENCE) && x->left && x->right; x = x->left)
    chain.push_back(x);
  ExprNode *bottom = chain.back()->left;
  if (chain.back()->kind == IC_SEQUENCE) lower_void(bottom);
  else lower_expr(bottom, 0, 0);
  for (size_t i = chain.size(); i-- > 0;) {
    ExprNode *x = chain[i];
    if (x->kind == IC_SEQUENCE) {
      lower_expr(x->right, 0, 0);
      x->o = x->right->o;
    } else {
      lower_expr(x->right, 0, 0);
      emit_binary(x);
    }
    // The value of a comma's left operand is not used.
    if (i > 0 && chain[i - 1]->kind == IC_SEQUENCE) discard(x, &x->o);
  }
}

void lower_unary(ExprNode *n) {
  lower_expr(n->left, 0, 0);
  n->o = operation(n->kind, node_word(n), n->left->o, nullptr);
}

// add-int-to-pointer and its relatives: typf the integer's, typf2 the pointer's type.
void lower_pointer_arithmetic(ExprNode *n) {
  lower_operands(n);
  // Pointer minus pointer has an integer result, so the roles swap: typf is the result's type and
  // typf2 that of the pointers.
  if (n->kind == IC_SUBPFP) {
    operand z = scratch_operand(node_word(n));
    append(IC_SUBPFP, node_word(n), &n->left->o, &n->right->o, &z, node_word(n->left));
    n->o = z;
    return;
  }
  operand z = scratch_operand(node_word(n));
  append(n->kind, node_word(n->right), &n->left->o, &n->right->o, &z, node_word(n));
  n->o = z;
}

void lower_cast(ExprNode *n) {
  lower_expr(n->left, 0, 0);
  int to = node_word(n);
  if (type_code_of(to) == T_VOID) {
    discard(n->left, &n->left->o);
    n->o = operand{};
    return;
  }
  int from = node_word(n->left);
  if (!is_scalar_code(type_code_of(to)) || !is_scalar_code(type_code_of(from))) {
    n->o = n->left->o;
    return;
  }
  n->o = convert_operand(n->left->o, from, to);
}

void lower_reinterpret(ExprNode *n) {
  if (!n->left) return;  // an operand lowered before (library-call arguments)
  lower_expr(n->left, 0, 0);
  n->o = n->left->o;
}

// An automatic variable-length array: its variable holds the address of
// storage allocated at run time (a pointer to void of the target's kind).
bool is_vla_variable(const var_desc *v) {
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->vtyp &&
         type_code_of(v->vtyp->flags) == T_ARRAY && has_dynamic_size(v->vtyp);
}

// Builds a temporary pointer to void so that resolve_pointer_kinds can choose the pointer kind,
// then keeps only the type word.
int vla_pointer_word() {
  type_desc *p = new_typ();
  p->flags = T_NPOINTER;
  p->next = new_typ();
  p->next->flags = T_VOID;
  resolve_pointer_kinds(p);
  int word = p->flags & (TYPE_MASK | Q_UNSIGNED);
  freetyp(p);
  return word;
}

void lower_identifier(ExprNode *n) {
  // The variable is stored in the operand itself, so it must be fetched before the operand is
  // cleared.
  var_desc *v = n->o.v;
  if (!v) ierror(0);
  n->o = operand{};
  n->o.flags = OP_VAR;
  n->o.v = v;
  if (is_vla_variable(v)) {  // the array is where the pointer points
    n->o.flags |= DREFOBJ;
    n->o.dtyp = vla_pointer_word();
  }
}

void lower_address(ExprNode *n) {
  lower_expr(n->left, 0, 0);
  n->o = address_of(n->left->o, n->val.vmax, node_word(n));
}

// An object reached through a pointer to volatile: the operand says so, so that
// every pass (and every IC that reads it, whatever its type word) keeps the access.
void mark_volatile_object(ExprNode *n) {
  if ((n->o.flags & DREFOBJ) && n->ntyp && (n->ntyp->flags & Q_VOLATILE)) n->o.dtyp |= Q_PVOLATILE;
}

void lower_dereference(ExprNode *n) {
  lower_expr(n->left, 0, 0);
  n->o = dereferenced(n->left->o, node_word(n->left));
  mark_volatile_object(n);
}

void lower_member(ExprNode *n) {
  lower_expr(n->left, 0, 0);
  operand o = n->left->o;
  if (o.flags & DREFOBJ) {
    int ptype = o.dtyp;
    operand p = add_offset(address_of(o, 0, ptype), n->val.vmax, ptype);
    n->o = dereferenced(p, ptype);
    mark_volatile_object(n);
    return;
  }
  o.val.vmax += n->val.vmax;
  n->o = o;
}

bool is_condition_kind(int kind) {
  return (kind >= IC_EQ && kind <= IC_GE) || kind == IC_LOR || kind == IC_LAND || kind == IC_NEGATE;
}

void unexpected(const ExprNode *n) {
  std::printf("Operation: %d=%s\n", n->kind, node_kind_name(n->kind));
  ierror(0);
}

// Each case leaves its result in n->o, where the parent node picks it up.
void lower_value_node(ExprNode *n) {
  switch (n->kind) {
    case IC_CONSTANT: case IC_PCONSTANT:
      n->o = operand{};
      n->o.flags = OP_CONST;
      n->o.val = n->val;
      return;
    case IC_IDENTIFIER: lower_identifier(n); return;
    case IC_STRING: lower_string(n); return;
    case NODE_COMPOUND_LITERAL: lower_compound_literal(n); return;
    case IC_MOVE: case IC_SETADD: lower_assignment(n); return;
    case IC_COND: lower_conditional(n); return;
    case IC_SEQUENCE: case IC_OR: case IC_EOR: case IC_AND: case IC_LSL: case IC_LSR: case IC_ADD:
    case IC_SUB: case IC_MUL: case IC_DIV: case IC_MOD: case IC_PMULT:
      lower_chain(n);
      return;
    case IC_NOT: case IC_NEG: lower_unary(n); return;
    case IC_PREINC: case IC_POSTINC: case IC_PREDEC: case IC_POSTDEC: lower_increment(n); return;
    case IC_DREF_POINTER: lower_dereference(n); return;
    case IC_ADDRESS: case IC_ADDRESS_ARRAY: lower_address(n); return;
    case IC_FIRST_ELEMENT: lower_expr(n->left, 0, 0); n->o = n->left->o; return;
    case IC_DREF_STRUCT: lower_member(n); return;
    case IC_CAST: case IC_CONVERT: lower_cast(n); return;
    case NODE_REINTERPRET: lower_reinterpret(n); return;
    case IC_CALL: lower_call(n); return;
    case IC_ADDI2P: case IC_SUBIFP: case IC_SUBPFP: lower_pointer_arithmetic(n); return;
    case IC_BITFIELD: lower_bitfield_load(n); return;
    default: unexpected(n);
  }
}

}  // namespace

// Label 0 means none. With a label any node is lowered as a condition, even a plain value; a
// comparison or logical operator without labels has its truth value materialized as an operand.
void lower_expr(ExprNode *n, int true_label, int false_label) {
  if (!n) ierror(0);
  if (is_condition_kind(n->kind) || true_label || false_label) {
    if (true_label || false_label) lower_condition(n, true_label, false_label);
    else materialize(n);
    return;
  }
  lower_value_node(n);
}

void lower_value(ExprNode *n, int typf) {
  lower_expr(n, 0, 0);
  convert_result(n, typf);
}

void convert_result(ExprNode *n, int typf) {
  int from = node_word(n), to = ic_word(typf);
  if (!n->o.flags || !is_scalar_code(type_code_of(to)) || !is_scalar_code(type_code_of(from))) return;
  n->o = convert_operand(n->o, from, to);
}

void lower_void(ExprNode *n) {
  const ExprNode *outer = discarded_value;
  discarded_value = n;
  lower_expr(n, 0, 0);
  discarded_value = outer;
  discard(n, &n->o);
}
