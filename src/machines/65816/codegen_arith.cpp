// Additions and subtractions (also of pointers and integers), differences of
// pointers, complement, negation and address-of.
#include <cstdint>

#include "machines/65816/codegen.h"

namespace m65816::cg {

namespace {

bool small_constant(const operand &o, int typf, int64_t &value) {
  if (!is_const(o) || is_floating(code_of(typf))) return false;
  load_constant(&o.val, typf);
  value = mirrors.vmax;
  return true;
}

void set_width(int width) {
  if (width == 1) set_a8();
  else set_a16();
}

}  // namespace

// A second operand held in A, X or a/x is put into r28 (r28/r29) so that
// the accumulator is free for the first one.
void stash_accumulator_operand(operand &o) {
  if (!is_plain_reg(o)) return;
  if (o.reg == R_A) {
    out("\tsta\t%s\n", regemit[R28]);
    o.reg = R28;
  } else if (o.reg == R_X) {
    out("\tstx\t%s\n", regemit[R28]);
    o.reg = R28;
  } else if (o.reg == R_AX) {
    out("\tsta\t%s\n\tstx\t%s+2\n", regemit[R28], regemit[R28]);
    o.reg = R28PAIR;
  }
}

// Runs `op` word by word: load q1, apply op with q2, store z.  A result in
// A or a/x is parked on the stack while the higher words pass through A.
void word_by_word(const char *mn, const operand &q1, const operand &q2, const operand &z, int typf, int size,
                  const char *carry_in) {
  value_part parts[4];
  int n = value_parts(size, parts);
  if (n > 1 && (target_feeds_pointer(q1, z) || target_feeds_pointer(q2, z))) {
    // The result goes to r30/r31 first: z is a pointer the sources read through.
    operand work = register_operand(size > 2 ? R30PAIR : R30);
    word_by_word(mn, q1, q2, work, typf, size, carry_in);
    move_value(work, z, typf, size);
    return;
  }
  bool z_in_acc = reg_is(z, R_A) || reg_is(z, R_AX);
  for (int i = 0; i < n; i++) {
    set_width(parts[i].width);
    if (!a_holds(q1, parts[i].byte)) load_a(q1, typf, parts[i].byte);
    // The carry is set after the first load, so that a load of what the
    // code before just stored can be dropped by the peephole pass.
    if (i == 0 && carry_in) out("%s", carry_in);
    emit_op(mn, q2, typf, parts[i].byte);
    bool last = i == n - 1;
    if (z_in_acc && parts[i].byte == 0 && !last) {
      out("\tpha\n");
      cg.pushed += 2;
      continue;
    }
    store_a(z, typf, parts[i].byte);
  }
  set_a16();
  if (z_in_acc && n > 1) {
    out("\tpla\n");
    cg.pushed -= 2;
  }
}

namespace {

// The step a constant makes in a value of `size` bytes: sums wrap around, so
// adding 65535 to an int is a step of -1.
int64_t wrapped_step(int64_t c, int size) {
  if (size == 1) return static_cast<int8_t>(c);
  if (size == 2) return static_cast<int16_t>(c);
  return c;
}

// z = z +/- a small constant, done on z itself with inc and dec; `typf` is
// the type of z, `const_typf` the constant's, `size` the bytes that change.
bool step_in_place(const operand &q1, const operand &q2, const operand &z, int typf, int const_typf, int size,
                   bool subtract) {
  int64_t c;
  if (!same_location(q1, z) || !small_constant(q2, const_typf, c)) return false;
  c = wrapped_step(subtract ? -c : c, size);
  // Adding 0 leaves z alone, unless z is volatile: then it is read and written.
  if (c == 0) return !(typf & Q_VOLATILE) && !operand_is_volatile(&z) && !operand_is_volatile(&q1);
  bool acc = reg_is(z, R_A), xr = reg_is(z, R_X);
  if (!acc && !xr && !direct_operand(z)) return false;
  if (size == 4) {
    if (c != 1 || acc || xr) return false;
    int l = new_code_label();
    emit_op("inc", z, typf, 0);
    branch_to("bne", l);
    emit_op("inc", z, typf, 2);
    emit_label(l);
    return true;
  }
  if (size > 2 || c < -2 || c > 2) return false;
  if (size == 1) set_a8();
  for (int64_t i = 0; i < (c > 0 ? c : -c); i++) {
    if (acc) out(c > 0 ? "\tina\n" : "\tdea\n");
    else if (xr) out(c > 0 ? "\tinx\n" : "\tdex\n");
    else emit_op(c > 0 ? "inc" : "dec", z, typf, 0);
  }
  set_a16();
  return true;
}

bool in_place_step(IC *p, int size) {
  return step_in_place(p->q1, p->q2, p->z, p->typf, p->typf, size, p->code == IC_SUB);
}

// z = q1 +/- a small constant through A: load, ina or dea, store.
bool step_through_acc(IC *p, int size) {
  int64_t c;
  if (size > 2 || !small_constant(p->q2, p->typf, c)) return false;
  c = wrapped_step(p->code == IC_SUB ? -c : c, size);
  if (c < -2 || c > 2) return false;
  set_width(size);
  if (!a_holds(p->q1, 0)) load_a(p->q1, p->typf, 0);
  for (int64_t i = 0; i < (c > 0 ? c : -c); i++) out(c > 0 ? "\tina\n" : "\tdea\n");
  store_a(p->z, p->typf, 0);
  set_a16();
  return true;
}

}  // namespace

void gen_add_sub(IC *p) {
  int size = op_size(p->typf);
  if (p->code == IC_ADD && a_holds(p->q2, 0) && !a_holds(p->q1, 0)) std::swap(p->q1, p->q2);
  if (in_place_step(p, size)) return;
  if (step_through_acc(p, size)) return;
  stash_accumulator_operand(p->q2);
  bool add = p->code == IC_ADD;
  word_by_word(add ? "adc" : "sbc", p->q1, p->q2, p->z, p->typf, size, add ? "\tclc\n" : "\tsec\n");
}

namespace {

// The index as a 16-bit value in A (a char index extended).
void load_index_word(const operand &idx, int typf) {
  if (op_size(typf) == 1) {
    set_a8();
    load_a(idx, typf, 0);
    set_a16();
    out("\tand\t#255\n");
    if (!is_unsigned(typf)) out("\teor\t#128\n\tsec\n\tsbc\t#128\n");
    return;
  }
  load_a(idx, typf, 0);
}

void copy_pointer_high(const operand &src, const operand &dst, int ptr_typf, int ptr_size) {
  if (same_location(src, dst)) return;
  // The address of a local lies in bank 0.
  bool bank_zero = is_address(src) && is_local(src.v);
  if (bank_zero && (direct_operand(dst) || reg_is(dst, R_AX))) {
    if (reg_is(dst, R_AX)) {
      out("\tldx\t#0\n");
      return;
    }
    if (ptr_size == 3) set_a8();
    emit_op("stz", dst, ptr_typf, 2);
    set_a16();
    return;
  }
  if (ptr_size == 3) {
    set_a8();
    load_a(src, ptr_typf, 2);
    store_a(dst, ptr_typf, 2);
    set_a16();
    return;
  }
  if (reg_is(dst, R_AX) || reg_is(dst, R_X)) {
    load_reg('x', src, ptr_typf, 2);
    return;
  }
  load_a(src, ptr_typf, 2);
  store_a(dst, ptr_typf, 2);
}

}  // namespace

void gen_pointer_arith(IC *p) {
  int ptr_typf = p->typf2, idx_typf = p->typf;
  int ptr_size = op_size(ptr_typf), idx_size = op_size(idx_typf);
  bool add = p->code == IC_ADDI2P;
  const char *mn = add ? "adc" : "sbc";
  const char *carry = add ? "\tclc\n" : "\tsec\n";
  operand q1 = p->q1, q2 = p->q2, z = p->z;
  stash_accumulator_operand(q2);
  if (idx_size == 1) {
    load_index_word(q2, idx_typf);
    out("\tsta\t%s\n", regemit[R28]);
    q2 = operand{};
    q2.flags = OP_REG;
    q2.reg = R28;
    idx_typf = T_INT | (idx_typf & Q_UNSIGNED);
    idx_size = 2;
  }
  int code = code_of(ptr_typf);
  bool huge = code == T_HPOINTER3 || code == T_HPOINTER4;
  if (ptr_size == 2) {
    if (step_in_place(q1, q2, z, ptr_typf, idx_typf, 2, !add)) return;
    word_by_word(mn, q1, q2, z, T_INT, 2, carry);
    return;
  }
  if (!huge && idx_size == 2 && step_in_place(q1, q2, z, ptr_typf, idx_typf, 2, !add)) return;
  if (!huge) {
    // A far object never crosses its bank: only the low word changes.
    bool z_acc = reg_is(z, R_AX);
    if (z_acc && !reg_is(q1, R_AX)) copy_pointer_high(q1, z, ptr_typf, ptr_size);
    if (!a_holds(q1, 0)) load_a(q1, ptr_typf, 0);
    out("%s", carry);
    emit_op(mn, q2, idx_typf, 0);
    store_a(z, ptr_typf, 0);
    if (!z_acc) copy_pointer_high(q1, z, ptr_typf, ptr_size);
    return;
  }
  if (idx_size == 2) {
    // Widen the index into r30/r31 so that the carry and sign reach the bank.
    load_a(q2, idx_typf, 0);
    out("\tsta\t%s\n", regemit[R30]);
    if (is_unsigned(idx_typf)) {
      out("\tstz\t%s\n", regemit[R30 + 1]);
    } else {
      int l = new_code_label();
      out("\tldy\t#0\n\tcmp\t#0\n");
      branch_to("bpl", l);
      out("\tdey\n");
      emit_label(l);
      out("\tsty\t%s\n", regemit[R30 + 1]);
      forget_y();
    }
    q2 = operand{};
    q2.flags = OP_REG;
    q2.reg = R30PAIR;
    idx_typf = T_LONG;
  }
  word_by_word(mn, q1, q2, z, ptr_size == 3 ? ptr_typf : T_LONG, ptr_size, carry);
}

void gen_sub_pointers(IC *p) {
  int ptr_typf = p->typf2;
  int ptr_size = op_size(ptr_typf), size = op_size(p->typf);
  operand q2 = p->q2;
  stash_accumulator_operand(q2);
  if (size == 4 && ptr_size == 4) {
    word_by_word("sbc", p->q1, q2, p->z, T_LONG, 4, "\tsec\n");
    return;
  }
  if (size == 4) {
    // Every byte of the pointers is subtracted; the borrow out of the top
    // byte fills the rest of the long (0 or all ones).
    operand work = register_operand(R30PAIR);
    word_by_word("sbc", p->q1, q2, work, ptr_typf, ptr_size, "\tsec\n");
    set_width(ptr_size == 3 ? 1 : 2);
    out("\tlda\t#0\n\tsbc\t#0\n\tsta\t%s+%d\n", regemit[R30], ptr_size);
    set_a16();
    move_value(work, p->z, T_LONG, 4);
    return;
  }
  if (!a_holds(p->q1, 0)) load_a(p->q1, ptr_typf, 0);
  out("\tsec\n");
  emit_op("sbc", q2, ptr_typf, 0);
  store_a(p->z, p->typf, 0);
}

// Low word in A; writes A and its sign (or zero) extension as the 4-byte z.
void extend_word_to_long(const operand &z, int typf, bool unsigned_source) {
  if (unsigned_source) {
    if (reg_is(z, R_AX)) {
      out("\tldx\t#0\n");
      return;
    }
    if (direct_operand(z)) {
      // The high word first: A is stored last, so that a load of the low
      // word right after it can be dropped.
      emit_op("stz", z, typf, 2);
      store_a(z, typf, 0);
    } else {
      store_a(z, typf, 0);
      out("\tlda\t#0\n");
      store_a(z, typf, 2);
    }
    return;
  }
  if (needs_y(z, 0) || needs_y(z, 2)) {
    // Y addresses z: the sign word is made in A (carry = sign, inverted borrow).
    store_a(z, typf, 0);
    out("\tcmp\t#32768\n\tlda\t#0\n\tsbc\t#0\n\teor\t#65535\n");
    store_a(z, typf, 2);
    return;
  }
  int l = new_code_label();
  out("\tldy\t#0\n\tcmp\t#0\n");
  branch_to("bpl", l);
  out("\tdey\n");
  emit_label(l);
  if (reg_is(z, R_AX)) {
    out("\ttyx\n");
  } else {
    if (direct_operand(z)) {
      emit_op("sty", z, typf, 2);
      store_a(z, typf, 0);
    } else {
      store_a(z, typf, 0);
      out("\ttya\n");
      store_a(z, typf, 2);
    }
  }
  forget_y();
}

void gen_not(IC *p) {
  int size = op_size(p->typf);
  word_by_word("eor", p->q1, minus_one_operand(), p->z, p->typf, size, nullptr);
}

operand minus_one_operand() {
  operand o{};
  o.flags = OP_CONST;
  o.val.vmax = -1;
  return o;
}

void gen_neg(IC *p) {
  int size = op_size(p->typf);
  if ((tgt.msfp4 || tgt.ieee) && is_floating(code_of(p->typf))) {
    // The sign bit: in the first word of msfp4, in the last word of IEEE values
    // (with ieee the format stays IEEE whether msfp4 is given or not).
    bool ms_format = tgt.fformat == FLOAT_MSFP4;
    int word = ms_format ? 0 : size - 2;
    const char *flip = ms_format ? "\teor\t#$8000\n" : "\teor\t#32768\n";
    move_value(p->q1, p->z, p->typf, size);
    if (reg_is(p->z, R_AX) && word == 0) {
      out("%s", flip);
      return;
    }
    if (reg_is(p->z, R_AX)) {
      out("\ttay\n\ttxa\n%s\ttax\n\ttya\n", flip);
      forget_y();
      return;
    }
    load_a(p->z, p->typf, word);
    out("%s", flip);
    store_a(p->z, p->typf, word);
    return;
  }
  if (size == 2 && reg_is(p->q1, R_A) && reg_is(p->z, R_A)) {
    out("\teor\t#65535\n\tina\n");
    return;
  }
  operand zero{};
  zero.flags = OP_CONST;
  operand q1 = p->q1;
  stash_accumulator_operand(q1);
  word_by_word("sbc", zero, q1, p->z, p->typf, size, "\tsec\n");
}

void gen_address_of(IC *p) {
  int ptr_size = op_size(p->typf2);
  operand address = p->q1;
  address.flags |= VARADR;
  address.flags &= ~OP_SCRATCH;
  if (!is_local(p->q1.v)) {
    move_value(address, p->z, p->typf2, ptr_size);
    return;
  }
  load_address_low(address);
  if (ptr_size == 2) {
    store_a(p->z, p->typf2, 0);
    return;
  }
  if (reg_is(p->z, R_AX)) {
    out("\tldx\t#0\n");
    return;
  }
  store_a(p->z, p->typf2, 0);
  if (ptr_size == 3) set_a8();
  if (direct_operand(p->z)) {
    emit_op("stz", p->z, p->typf2, 2);
  } else {
    out("\tlda\t#0\n");
    store_a(p->z, p->typf2, 2);
  }
  set_a16();
}

}  // namespace m65816::cg
