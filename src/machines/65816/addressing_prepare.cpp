// Making the operands of an IC addressable: stack slots beyond the reach of
// 8-bit stack offsets, pointers held in the accumulator, and pointers kept in
// memory, which are copied into temporary registers first.
#include "machines/65816/codegen.h"
#include "main/settings.h"

namespace m65816::cg {

namespace {

int model_pointer_kind() { return tgt.model == MODEL_TINY ? T_NPOINTER : T_FPOINTER4; }

operand dref_of_register(int r, int kind) {
  operand o{};
  o.flags = DREFOBJ | OP_REG;
  o.reg = r;
  o.dtyp = kind;
  return o;
}

// The IC reads the accumulator itself (or the value returned in it).
bool ic_reads_acc(const IC *p) {
  if (operand_uses_reg(p->q1, R_A) || operand_uses_reg(p->q2, R_A)) return true;
  if ((p->z.flags & DREFOBJ) && operand_uses_reg(p->z, R_A)) return true;
  if (p->code == IC_GETRETURN) return true;
  return false;
}

// Keeps A across the sequence that makes an operand addressable.  The temporary
// register is taken before A is pushed: a busy one is pushed itself, and it must
// come off the stack after A.
struct acc_guard {
  bool pushed = false;
  explicit acc_guard(const IC *p) {
    if (ic_reads_acc(p) || acc_live()) {
      out("\tpha\n");
      cg.pushed += 2;
      pushed = true;
    }
  }
  ~acc_guard() {
    if (!pushed) return;
    out("\tpla\n");
    cg.pushed -= 2;
  }
};

// Moves and pushes of structs, unions and arrays carry their byte count in q2. Other types take it
// from sizetab, or 2 for codes past MAX_TYPE and sizes of zero.
int64_t access_size(const IC *p, const operand &o) {
  (void)o;
  int c = code_of(p->typf);
  if (c > MAX_TYPE) return 2;
  if (p->code == IC_MOVE || p->code == IC_PUSH) {
    if (is_struct_or_union_code(c) || c == T_ARRAY) return p->q2.val.vmax;
  }
  int64_t s = sizetab[c];
  return s ? s : 2;
}

// The bytes a push has put on the stack when it reads the last word of its
// value.  A pointer on the stack that the words are read through moves up by
// as much; a local pushed directly does not (its words are read from the top
// down, each two bytes lower as the stack grows by two).
int64_t pushed_before_last_read(const IC *p, const operand &o) {
  if (p->code != IC_PUSH || &o != &p->q1) return 0;
  int64_t size = p->z.val.vmax ? p->z.val.vmax : p->q2.val.vmax;
  return size > 2 ? ((size + 1) & ~int64_t{1}) - 2 : 0;
}

bool far_up_the_stack(const operand &o, int64_t size) {
  if (!is_mem_var(o) && !((o.flags & (OP_VAR | DREFOBJ | OP_REG)) == (OP_VAR | DREFOBJ))) return false;
  if (!is_local(o.v) || cg.frame_reg != FRAME_SP) return false;
  int64_t pos = stack_position(o, 0);
  return pos < 0 || pos > 255 - size;
}

// A push of a far local must not borrow a busy register: the borrowed register
// would come off the stack above the pushed words.
bool push_through_x(const IC *p, int kind) {
  return p->code == IC_PUSH && kind == T_NPOINTER && claim_x_temp();
}

// The address of a far local goes into a temporary; the operand becomes a
// dereference of it.
void address_far_local(operand &o, const IC *p) {
  int kind = model_pointer_kind();
  if (push_through_x(p, kind)) {
    acc_guard guard(p);
    out("\ttsc\n\tclc\n\tadc\t#%ld\n\ttax\n", as_immediate_word(stack_position(o, 0)));
    o = dref_of_register(R_X, kind);
    return;
  }
  // Taken before the accumulator is pushed: a busy register pushed for the
  // temporary is pulled after the IC, so its push must lie below the guard's.
  int t = get_temp(kind == T_NPOINTER ? 2 : 4);
  acc_guard guard(p);
  int64_t pos = stack_position(o, 0);
  out("\ttsc\n\tclc\n\tadc\t#%ld\n\tsta\t%s\n", as_immediate_word(pos), regemit[t]);
  if (kind != T_NPOINTER) out("\tstz\t%s+2\n", regemit[t]);
  o = dref_of_register(t, kind);
}

// Copies a pointer through A into temporary t. The third byte of a 3-byte pointer moves in 8-bit
// mode so that nothing beyond it is read, and 16-bit mode is restored afterwards.
void copy_pointer_words(const operand &ptr, int kind, int t) {
  load_a(ptr, kind, 0);
  out("\tsta\t%s\n", regemit[t]);
  if (kind == T_NPOINTER) return;
  if (op_size(kind) == 3) {
    set_a8();
    load_a(ptr, kind, 2);
    out("\tsta\t%s+2\n", regemit[t]);
    set_a16();
  } else {
    load_a(ptr, kind, 2);
    out("\tsta\t%s+2\n", regemit[t]);
  }
}

// A pointer far up the stack is fetched through X.
void fetch_far_pointer(operand &o, const IC *p) {
  int kind = pointer_kind_of_dref(o);
  if (push_through_x(p, kind)) {
    acc_guard guard(p);
    out("\ttsx\n\tlda\t!%ld,x\n\ttax\n", as_immediate_word(stack_position(o, 0)) & 0xffff);
    o = dref_of_register(R_X, kind);
    return;
  }
  int t = get_temp(kind == T_NPOINTER ? 2 : 4);  // before the guard, as above
  acc_guard guard(p);
  int64_t pos = stack_position(o, 0);
  // A get-return of a 4-byte value has its upper half in X.
  bool save_x = x_live() || ic_reads_reg(p, R_X);
  if (save_x) out("\tstx\t%s\n", regemit[R30]);
  out("\ttsx\n");
  out("\tlda\t!%ld,x\n\tsta\t%s\n", as_immediate_word(pos) & 0xffff, regemit[t]);
  if (kind != T_NPOINTER) out("\tlda\t!%ld,x\n\tsta\t%s+2\n", as_immediate_word(pos + 2) & 0xffff, regemit[t]);
  if (save_x) out("\tldx\t%s\n", regemit[R30]);
  o = dref_of_register(t, kind);
}

// A alone holds a near pointer, which moves to X or a 2-byte temporary. In the a/x pair X is the
// high word, so both are stored and the result is a far pointer even where the operand's kind is
// near.
void pointer_from_accumulator(operand &o) {
  int kind = pointer_kind_of_dref(o);
  if (o.reg == R_A) {
    int t = get_temp(2, true);
    if (t == R_X) out("\ttax\n");
    else out("\tsta\t%s\n", regemit[t]);
    o = dref_of_register(t, T_NPOINTER);
    return;
  }
  int t = get_temp(4);
  out("\tsta\t%s\n\tstx\t%s+2\n", regemit[t], regemit[t]);
  o = dref_of_register(t, kind == T_NPOINTER ? T_FPOINTER4 : kind);
}

void pointer_from_memory(operand &o, const IC *p) {
  int kind = pointer_kind_of_dref(o);
  operand ptr = o;
  ptr.flags &= ~DREFOBJ;
  int t = get_temp(kind == T_NPOINTER ? 2 : 4, kind == T_NPOINTER);
  acc_guard guard(p);
  if (t == R_X) {
    load_a(ptr, kind, 0);
    out("\ttax\n");
  } else {
    copy_pointer_words(ptr, kind, t);
  }
  o = dref_of_register(t, kind);
}

// Such a pointer stays in its slot for the (n,s),y form. The caller has already ruled out slots
// beyond the reach of the offset.
bool stack_pointer_usable(const operand &o) {
  return is_local(o.v) && pointer_kind_of_dref(o) == T_NPOINTER && cg.frame_reg == FRAME_SP;
}

// ICs whose sequences load the address of a local themselves.
bool address_consumer(const IC *p, const operand &o) {
  if (&o == &p->z) return false;
  switch (p->code) {
    case IC_MOVE: case IC_MOVEFROMREG: case IC_MOVETOREG: case IC_PUSH: case IC_SETRETURN: case IC_CONVERT:
    case IC_ADDI2P: case IC_SUBIFP:  // the sum starts from the address in A
      return &o == &p->q1;
    default: return false;
  }
}

// The address of a local as a value: computed into a temporary register.
void local_address_to_register(operand &o, const IC *p) {
  int typf = (p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_SUBPFP) ? p->typf2 : p->typf;
  int bytes = op_size(typf) > 2 ? 4 : 2;
  int t = get_temp(bytes);
  acc_guard guard(p);
  load_address_low(o);
  out("\tsta\t%s\n", regemit[t]);
  if (bytes == 4) out("\tstz\t%s+2\n", regemit[t]);
  o = operand{};
  o.flags = OP_REG;
  o.reg = t;
}

struct prepared_operand {
  operand before, after;
};

void prepare_one(IC *p, operand &o, prepared_operand done[3], int &count) {
  if (!present(o) || o.am) return;
  for (int i = 0; i < count; i++)
    if (same_location(done[i].before, o)) {
      o = done[i].after;
      return;
    }
  operand original = o;
  if (is_address(o) && is_local(o.v)) {
    if (!address_consumer(p, o)) local_address_to_register(o, p);
    done[count++] = prepared_operand{original, o};
    return;
  }
  int64_t size = access_size(p, o);
  int64_t reach = (o.flags & DREFOBJ) ? op_size(pointer_kind_of_dref(o)) + pushed_before_last_read(p, o) : size;
  if (far_up_the_stack(o, reach)) {
    if (ic_is_volatile(p)) out("; volatile barrier\n");
    if (o.flags & DREFOBJ) fetch_far_pointer(o, p);
    else address_far_local(o, p);
  } else if ((o.flags & (DREFOBJ | OP_REG)) == (DREFOBJ | OP_REG)) {
    if (o.reg != R_A && o.reg != R_AX) return;
    pointer_from_accumulator(o);
  } else if ((o.flags & (DREFOBJ | OP_VAR)) == (DREFOBJ | OP_VAR)) {
    if (stack_pointer_usable(o)) return;
    pointer_from_memory(o, p);
  } else {
    return;
  }
  done[count++] = prepared_operand{original, o};
}

// True for a 6-byte struct or a 3-byte unsigned char move, false for an 8-byte scalar or any
// 4-byte move.
bool block_sized(const IC *p) {
  if (p->code != IC_MOVE && p->code != IC_PUSH) return false;
  int64_t size = p->q2.val.vmax;
  if (size == 8 && is_scalar_code(code_of(p->typf))) return false;  // moved word by word
  if (size > 4) return true;
  return size == 3 && code_of(p->typf) == T_CHAR && is_unsigned(p->typf);
}

}  // namespace

namespace {

// Bytes the block copy itself pushes before it reads a pointer: the slot of
// a pushed value, then the four bytes of the block-move routine.
constexpr int64_t BLOCK_MOVE_ROUTINE_BYTES = 4;

// The block copy takes the addresses itself; only a pointer beyond the reach
// of stack offsets (counting what the copy pushes) must be fetched first.
void prepare_block_operand(IC *p, operand &o) {
  if ((o.flags & (DREFOBJ | OP_VAR | OP_REG)) != (DREFOBJ | OP_VAR) || o.am) return;
  int64_t pushed_by_copy = BLOCK_MOVE_ROUTINE_BYTES + (p->code == IC_PUSH ? p->q2.val.vmax : 0);
  if (far_up_the_stack(o, op_size(pointer_kind_of_dref(o)) + pushed_by_copy)) fetch_far_pointer(o, p);
}

}  // namespace

void prepare_operands(IC *p) {
  if (block_sized(p)) {
    prepare_block_operand(p, p->z);
    prepare_block_operand(p, p->q1);
    return;
  }
  prepared_operand done[3];
  int count = 0;
  prepare_one(p, p->z, done, count);
  prepare_one(p, p->q1, done, count);
  // The q2 of a move or push holds the byte count, not a value to address.
  if (p->code != IC_MOVE && p->code != IC_PUSH && p->code != IC_CALL) prepare_one(p, p->q2, done, count);
}

}  // namespace m65816::cg
