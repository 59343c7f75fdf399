// Assignments, compound assignments, increments and decrements, bit-field
// loads and stores, and block moves.
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace lower_detail;

namespace {

// An operand that is read without being consumed: a scratch register that
// is still needed afterwards (an lvalue used for reading and writing).
operand kept(const operand &o) {
  operand k = o;
  if ((k.flags & (OP_REG | OP_SCRATCH | OP_VAR)) == (OP_REG | OP_SCRATCH)) k.flags &= ~OP_SCRATCH;
  return k;
}

// A value that must outlive an operation reading it, as the operand that
// operation consumes.  An operation may compute in the register that holds
// its operand (the accumulator), so a value in a scratch register is first
// copied and the operation consumes the copy; the original stays intact.
operand consumable_copy(const operand &o, int typf) {
  if ((o.flags & (OP_REG | OP_SCRATCH | OP_VAR | DREFOBJ)) != (OP_REG | OP_SCRATCH)) return kept(o);
  return copy_to_scratch(kept(o), typf);
}

// The object an assignment or increment works on.
struct lvalue {
  operand o;             // the object (for a bit-field its container)
  int typf;              // type word of the value
  const type_desc *t;    // its type
  bool bitfield;
  int width, offset;     // bit-field
  int container_typf;
};

lvalue lower_lvalue(ExprNode *n) {
  lvalue lv{};
  lv.typf = node_word(n);
  lv.t = n->ntyp;
  if (n->kind == IC_BITFIELD) {
    lower_expr(n->left, 0, 0);
    lv.o = n->left->o;
    lv.bitfield = true;
    lv.width = n->bfwidth;
    lv.offset = n->bfoffset;
    lv.container_typf = node_word(n->left);
    return lv;
  }
  lower_expr(n, 0, 0);
  lv.o = n->o;
  return lv;
}

int64_t container_bits(int typf) { return char_bit * sizetab[type_code_of(typf)]; }

// The field's value, sign- or zero-extended in the field's type word.
operand extract(const operand &container, int container_typf, int typf, int width, int offset) {
  int64_t b = container_bits(container_typf);
  operand value = container;
  int64_t left = b - width - offset;
  if (left > 0) {
    operand count = constant_operand(left, T_INT);
    value = operation(IC_LSL, container_typf, value, &count, T_INT);
  }
  if (b - width > 0) {
    operand count = constant_operand(b - width, T_INT);
    if ((value.flags & OP_SCRATCH) && !(value.flags & DREFOBJ) && !needed_library_routine(IC_LSR, typf, &count, T_INT)) {
      append(IC_LSR, typf, &value, &count, &value, T_INT);  // shifted in place
    } else {
      value = operation(IC_LSR, typf, value, &count, T_INT);
    }
  } else if (left <= 0) {
    value = copy_to_scratch(value, typf);
  }
  return value;
}

operand read(const lvalue &lv) {
  if (lv.bitfield) return extract(kept(lv.o), lv.container_typf, lv.typf, lv.width, lv.offset);
  return kept(lv.o);
}

// Stores value; returns the value the assignment yields.  `used`: the
// caller's node gives that value to an enclosing expression.  A signed
// bit-field yields the stored bits sign-extended (-1 stored into a 3-bit
// field reads back as -1, not 7).
operand write(const lvalue &lv, const operand &value, bool wanted, bool used = true) {
  if (lv.bitfield) {
    operand stored{};
    store_bitfield(&lv.o, &value, lv.width, lv.offset, lv.container_typf, wanted ? &stored : nullptr);
    release_result(&lv.o);  // the container is not the expression's value
    if (wanted && used && !(lv.typf & Q_UNSIGNED) && container_bits(lv.container_typf) > lv.width)
      stored = extract(stored, lv.container_typf, lv.typf, lv.width, 0);
    return stored;
  }
  move_to(value, lv.o, lv.typf, lv.t);
  return lv.o;
}

void lower_compound(ExprNode *n) {
  ExprNode *l = n->left, *op = n->right;
  if (!op || op->left != l) ierror(0);
  lvalue lv = lower_lvalue(l);
  lower_expr(op->right, 0, 0);
  int optype = node_word(op);
  int typf2 = 0;
  if (op->kind == IC_LSL || op->kind == IC_LSR) typf2 = node_word(op->right);
  if (op->kind == IC_ADDI2P || op->kind == IC_SUBIFP) {
    typf2 = optype;
    optype = node_word(op->right);
  }
  bool direct = !lv.bitfield && (optype & (TYPE_MASK | Q_UNSIGNED)) == (lv.typf & (TYPE_MASK | Q_UNSIGNED));
  if (op->kind == IC_ADDI2P || op->kind == IC_SUBIFP) direct = !lv.bitfield;
  int code = op->kind == IC_PMULT ? IC_MUL : op->kind;
  bool libcall = needed_library_routine(code, optype, &op->right->o, typf2) != nullptr;
  if (direct && !libcall) {
    operand q1 = kept(lv.o);
    append(code, optype, &q1, &op->right->o, &lv.o, typf2);
    n->o = lv.o;
    return;
  }
  operand value = read(lv);
  int value_type = lv.typf;
  if (op->kind != IC_ADDI2P && op->kind != IC_SUBIFP) {
    value = convert_operand(value, lv.typf, optype);
    value_type = optype;
  }
  operand result = operation(code, optype, value, &op->right->o, typf2);
  if (op->kind != IC_ADDI2P && op->kind != IC_SUBIFP) result = convert_operand(result, value_type, lv.typf);
  n->o = write(lv, result, true, discarded_value != n);
}

// The new value of a _Bool that is incremented (always 1) or decremented
// (0 and 1 exchange); adding or subtracting 1 would leave 2 or 255 in it.
operand bool_step(bool increment, const operand &value, int typf) {
  if (increment) {
    release_result(&value);
    return constant_operand(1, typf);
  }
  operand one = constant_operand(1, typf);
  return operation(IC_EOR, typf, value, &one);
}

// Steps the pointer lvalue by one pointee.  The size of a variable-length
// pointee is read from its count variables, set when its type was declared.
void step_pointer(const lvalue &lv, const type_desc *pointee, bool increment, int typf) {
  int code = increment ? IC_ADDI2P : IC_SUBIFP;
  operand q1 = kept(lv.o);
  if (pointee && has_dynamic_size(pointee)) {
    int st = target_size_type & (TYPE_MASK | Q_UNSIGNED);
    ExprNode *size = vla_size_expression(pointee, st);
    lower_expr(size, 0, 0);
    append(code, st, &q1, &size->o, &lv.o, typf);
    free_tree(size);
    return;
  }
  operand step = constant_operand(pointee ? type_size(pointee) : 1, T_INT);
  append(code, T_INT, &q1, &step, &lv.o, typf);
}

}  // namespace

void store_bitfield(const operand *container, const operand *value, int width, int offset, int typf,
                    operand *stored) {
  store_bitfield_into(container, value, width, offset, typf, stored, false);
}

namespace lower_detail {

void store_bitfield_into(const operand *container, const operand *value, int width, int offset, int typf,
                         operand *stored, bool known_zero) {
  typf = ic_word(typf) & (TYPE_MASK | Q_UNSIGNED);
  uint64_t mask_bits = width >= 64 ? ~0ull : (1ull << width) - 1;
  operand mask = constant_operand(static_cast<int64_t>(mask_bits), typf);
  operand v = convert_operand(*value, typf, typf);
  operand masked = operation(IC_AND, typf, v, &mask);
  // When the caller wants the masked value, the store works on a copy of it.
  operand shifted = stored ? consumable_copy(masked, typf) : masked;
  if (offset != 0) {
    operand count = constant_operand(offset, T_INT);
    shifted = operation(IC_LSL, typf, shifted, &count, T_INT);
  }
  operand target = *container;
  if (!known_zero) {
    operand hole = constant_operand(static_cast<int64_t>(~(mask_bits << offset)), typf);
    operand cleared = operation(IC_AND, typf, kept(target), &hole);
    append(IC_OR, typf, &cleared, &shifted, &target);
  } else {
    operand c = kept(target);
    append(IC_OR, typf, &c, &shifted, &target);
  }
  if (stored) *stored = masked;
}

void lower_assignment(ExprNode *n) {
  if (n->kind == IC_SETADD) {
    lower_compound(n);
    return;
  }
  ExprNode *l = n->left, *r = n->right;
  lvalue lv = lower_lvalue(l);
  lower_expr(r, 0, 0);
  operand value = r->o;
  if (is_scalar_code(type_code_of(lv.typf)) && is_scalar_code(type_code_of(node_word(r))))
    value = convert_operand(value, node_word(r), lv.typf);
  n->o = write(lv, value, true, discarded_value != n);
}

void lower_increment(ExprNode *n) {
  lvalue lv = lower_lvalue(n->left);
  bool increment = n->kind == IC_PREINC || n->kind == IC_POSTINC;
  bool postfix = n->kind == IC_POSTINC || n->kind == IC_POSTDEC;
  int typf = lv.typf & (TYPE_MASK | Q_UNSIGNED);
  int c = type_code_of(typf);
  int code = increment ? IC_ADD : IC_SUB;
  bool boolean = (lv.typf & Q_BOOL) != 0;
  if (lv.bitfield) {
    operand value = read(lv);
    operand one = constant_operand(1, typf);
    operand step_from = postfix ? consumable_copy(value, typf) : value;
    operand result = boolean ? bool_step(increment, step_from, typf) : operation(code, typf, step_from, &one);
    operand stored = write(lv, result, !postfix, discarded_value != n);
    n->o = postfix ? value : stored;
    return;
  }
  operand old{};
  if (postfix) old = copy_to_scratch(kept(lv.o), lv.typf);
  if (boolean) {
    operand result = bool_step(increment, kept(lv.o), typf);
    move_to(result, lv.o, lv.typf, lv.t);
  } else if (is_pointer_code(c)) {
    step_pointer(lv, n->left->ntyp ? n->left->ntyp->next : nullptr, increment, typf);
  } else {
    operand one = constant_operand(1, typf);
    if (needed_library_routine(code, typf, &one, 0)) {
      operand result = operation(code, typf, kept(lv.o), &one);
      move_to(result, lv.o, lv.typf, lv.t);
    } else {
      operand q1 = kept(lv.o);
      append(code, typf, &q1, &one, &lv.o);
    }
  }
  if (postfix) {
    release_result(&lv.o);
    n->o = old;
  } else {
    n->o = lv.o;
  }
}

void lower_bitfield_load(ExprNode *n) {
  lower_expr(n->left, 0, 0);
  n->o = extract(n->left->o, node_word(n->left), node_word(n), n->bfwidth, n->bfoffset);
}

}  // namespace lower_detail

namespace {

// Alignment of the object a pointer node points to, looking through the
// pointer casts that prototypes such as memcpy's put around the arguments.
int64_t pointee_alignment(const ExprNode *n) {
  while ((n->kind == IC_CAST || n->kind == IC_CONVERT) && n->left && n->left->ntyp &&
         is_pointer_code(type_code_of(n->left->ntyp->flags)))
    n = n->left;
  const type_desc *p = n->ntyp ? n->ntyp->next : nullptr;
  if (!p || type_code_of(p->flags) == T_VOID || type_code_of(p->flags) == T_FUNCTION) return 1;
  int64_t a = type_align(p);
  return a > 0 ? a : 1;
}

int64_t gcd(int64_t a, int64_t b) {
  while (b != 0) {
    int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

}  // namespace

void block_move(ExprNode *target, ExprNode *source, int64_t size) {
  int tc = type_code_of(node_word(target)), sc = type_code_of(node_word(source));
  if (!is_pointer_code(tc) || !is_pointer_code(sc)) {
    error(39);
    return;
  }
  int64_t alignment = gcd(pointee_alignment(target), pointee_alignment(source));
  operand from = dereferenced(source->o, node_word(source));
  operand to = dereferenced(kept(target->o), node_word(target));
  IC *p = new_IC();
  p->code = IC_MOVE;
  p->typf = T_ARRAY;  // a block of bytes
  p->typf2 = static_cast<int>(alignment);
  p->q1 = from;
  p->q2.val.vmax = size;
  p->z = to;
  append_ic(p);
}
