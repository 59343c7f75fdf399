// "and", "or", "eor" and the shifts "lsl" and "lsr" (by a constant or by a
// count in Y).
#include <cstdint>

#include "machines/65816/codegen.h"

namespace m65816::cg {

// Generates bitwise operations and shifts. gen_logic hands its operands to word_by_word, while
// gen_shift chooses by width and kind of count: short values are shifted in A or in place, 4-byte
// values in r28/r29, variable counts in a loop on Y, and 8-byte values by the runtime. A right
// shift copies the sign bit when the type is signed. r28 to r30 serve as work registers and are
// overwritten.
operand register_operand(int r) {
  operand o{};
  o.flags = OP_REG;
  o.reg = r;
  return o;
}

namespace {

const char *logic_mnemonic(int code) {
  switch (code) {
    case IC_AND: return "and";
    case IC_OR: return "ora";
    default: return "eor";
  }
}

bool constant_count(const IC *p, int64_t &count) {
  // On false, count is left untouched and must not be read.
  if (!is_const(p->q2)) return false;
  load_constant(&p->q2.val, p->typf2 ? p->typf2 : T_INT);
  count = mirrors.vmax;
  return true;
}

// One step of a shift of A (8 or 16 bits wide as currently set).
void shift_a_once(bool left, bool arithmetic) {
  // The cmp sets C exactly when the sign bit is set, and ror moves C into the top: 0x8004 becomes
  // 0xC002.
  if (left) out("\tasl\n");
  else if (arithmetic) out("\tcmp\t#%d\n\tror\n", cg.a8 ? 128 : 32768);
  else out("\tlsr\n");
}

void shift_word_by(int64_t k, bool left, bool arithmetic) {
  // A byte swap replaces eight single steps: 0x1234 shifted left by 8 becomes 0x3412, then 0x3400.
  // The remaining count is done singly. This needs a 16-bit A, since xba exchanges its two halves.
  if (k >= 8 && !cg.a8) {
    if (left) {
      out("\txba\n\tand\t#65280\n");
    } else if (arithmetic) {
      // The byte swap sets N from the old high byte.
      out("\tand\t#65280\n\txba\n");
      int l = new_code_label();
      branch_to("bpl", l);
      // Fills the upper byte with ones for a negative value: 0x9234 becomes 0x0092 after the swap
      // and 0xFF92 here.
      out("\tclc\n\tadc\t#65280\n");
      emit_label(l);
    } else {
      out("\txba\n\tand\t#255\n");
    }
    k -= 8;
  }
  for (int64_t i = 0; i < k; i++) shift_a_once(left, arithmetic);
}

void shift_short(IC *p, int64_t k, int size) {
  bool left = p->code == IC_LSL, arithmetic = !left && !is_unsigned(p->typf);
  int bits = 8 * size;
  if (size == 1) set_a8();
  if (k >= bits) {
    if (arithmetic) {
      load_a(p->q1, p->typf, 0);
      shift_word_by(bits - 1, false, true);
    } else {
      out("\tlda\t#0\n");
    }
  } else if (same_location(p->q1, p->z) && direct_operand(p->z) && k <= 2 && (k > 0 || !ic_is_volatile(p))) {
    for (int64_t i = 0; i < k; i++) {
      if (left) emit_op("asl", p->z, p->typf, 0);
      else if (arithmetic) {
        load_a(p->z, p->typf, 0);
        out("\tcmp\t#%d\n", size == 1 ? 128 : 32768);
        emit_op("ror", p->z, p->typf, 0);
      } else emit_op("lsr", p->z, p->typf, 0);
    }
    set_a16();
    return;
  } else {
    if (!a_holds(p->q1, 0)) load_a(p->q1, p->typf, 0);
    shift_word_by(k, left, arithmetic);
  }
  store_a(p->z, p->typf, 0);
  set_a16();
}

// One step of a shift of a zero-page pair in place.
void shift_zp_pair_once(const char *z, bool left, bool arithmetic) {
  if (left) out("\tasl\t%s\n\trol\t%s+2\n", z, z);
  else if (arithmetic) out("\tlda\t%s+2\n\tcmp\t#32768\n\tror\t%s+2\n\tror\t%s\n", z, z, z);
  else out("\tlsr\t%s+2\n\tror\t%s\n", z, z);
}

// 32-bit shifts work on r28/r29.
void shift_pair_once(bool left, bool arithmetic) { shift_zp_pair_once(regemit[R28], left, arithmetic); }

bool is_zp_pair(const operand &o) { return is_plain_reg(o) && o.reg >= R_ZPPAIR0 && o.reg < R_BTMP0; }

// A variable reached by a plain load or store (direct page, absolute or
// stack-relative: nothing there changes the carry).
bool is_plain_variable(const operand &o) {
  return (o.flags & (OP_VAR | OP_REG | VARADR | DREFOBJ)) == OP_VAR && !o.am && !needs_y(o, 0) && !needs_y(o, 2) &&
         !operand_is_volatile(&o);
}

// q1 and z are the same place or do not overlap.
bool same_or_apart(const operand &a, const operand &b) {
  if ((a.flags & OP_VAR) && (b.flags & OP_VAR) && a.v == b.v) return same_location(a, b);
  return true;
}

// A 32-bit shift by fewer than 16 bits from a zero-page pair or a plain
// variable into a zero-page pair (by one bit also into a plain variable),
// the two either the same place or disjoint: the first step goes from q1 to
// z through A, word by word with the carry between them; the others shift z
// itself.
bool shift_long_without_r28(IC *p, int64_t k, bool left, bool arithmetic) {
  if (k < 1 || k > 15 || ic_is_volatile(p)) return false;
  if (!is_zp_pair(p->q1) && !is_plain_variable(p->q1)) return false;
  if (!is_zp_pair(p->z) && !(k == 1 && is_plain_variable(p->z))) return false;
  if (!same_or_apart(p->q1, p->z)) return false;
  if (is_zp_pair(p->z) && same_location(p->q1, p->z)) {
    for (int64_t i = 0; i < k; i++) shift_zp_pair_once(regemit[p->z.reg], left, arithmetic);
    return true;
  }
  if (left) {
    load_a(p->q1, T_LONG, 0);
    out("\tasl\n");
    store_a(p->z, T_LONG, 0);
    load_a(p->q1, T_LONG, 2);
    out("\trol\n");
    store_a(p->z, T_LONG, 2);
  } else {
    load_a(p->q1, T_LONG, 2);
    out(arithmetic ? "\tcmp\t#32768\n\tror\n" : "\tlsr\n");
    store_a(p->z, T_LONG, 2);
    load_a(p->q1, T_LONG, 0);
    out("\tror\n");
    store_a(p->z, T_LONG, 0);
  }
  for (int64_t i = 1; i < k; i++) shift_zp_pair_once(regemit[p->z.reg], left, arithmetic);
  return true;
}

void shift_long(IC *p, int64_t k) {
  bool left = p->code == IC_LSL, arithmetic = !left && !is_unsigned(p->typf);
  if (shift_long_without_r28(p, k, left, arithmetic)) return;
  operand pair = register_operand(R28PAIR);
  const char *r = regemit[R28];
  move_value(p->q1, pair, T_LONG, 4);
  if (k >= 32) k = arithmetic ? 31 : 32;
  if (k >= 16) {
    if (left) {
      out("\tlda\t%s\n\tsta\t%s+2\n\tstz\t%s\n", r, r, r);
    } else {
      out("\tlda\t%s+2\n\tsta\t%s\n", r, r);
      if (arithmetic) {
        // The sign word goes through Y: X may hold the address of the target.
        int l = new_code_label();
        out("\tldy\t#0\n\tcmp\t#0\n");
        branch_to("bpl", l);
        out("\tldy\t#65535\n");
        emit_label(l);
        out("\tsty\t%s+2\n", r);
        forget_y();
      } else {
        out("\tstz\t%s+2\n", r);
      }
    }
    k -= 16;
  }
  for (int64_t i = 0; i < k; i++) shift_pair_once(left, arithmetic);
  move_value(pair, p->z, T_LONG, 4);
}

void shift_by_variable(IC *p, int size) {
  bool left = p->code == IC_LSL, arithmetic = !left && !is_unsigned(p->typf);
  operand work = register_operand(size == 4 ? R28PAIR : R28);
  operand q2 = p->q2;
  // Loading the value into the work register may overwrite A or X, so a count held there is parked
  // in r30 first.
  if (reg_is(q2, R_A) || reg_is(q2, R_X)) {
    out(reg_is(q2, R_A) ? "\tsta\t%s\n" : "\tstx\t%s\n", regemit[R30]);
    q2 = register_operand(R30);
  } else if (operand_uses_reg(q2, R_A)) {
    CG_FAIL();
  }
  move_value(p->q1, work, size == 4 ? T_LONG : (size == 1 ? T_CHAR : T_INT), size);
  int count_size = op_size(p->typf2 ? p->typf2 : T_INT);
  if (count_size == 1) set_a8();
  load_a(q2, p->typf2, 0);
  set_a16();
  // tay copies 16 bits, so the upper byte left over from a byte-wide load must be cleared.
  if (count_size == 1) out("\tand\t#255\n");
  out("\ttay\n");
  forget_y();
  int loop = new_code_label(), done = new_code_label();
  // Tests the Z flag set by tay. Without this exit, a count of 0 would wrap at dey and run 65536
  // rounds.
  branch_to("beq", done);
  emit_label(loop);
  const char *r = regemit[R28];
  if (size == 4) {
    shift_pair_once(left, arithmetic);
  } else {
    if (size == 1) set_a8();
    if (left) out("\tasl\t%s\n", r);
    else if (arithmetic) out("\tlda\t%s\n\tcmp\t#%d\n\tror\t%s\n", r, size == 1 ? 128 : 32768, r);
    else out("\tlsr\t%s\n", r);
    // The loop label is entered with a 16-bit A, so each round has to end that way too.
    set_a16();
  }
  out("\tdey\n");
  branch_to("bne", loop);
  emit_label(done);
  move_value(work, p->z, size == 4 ? T_LONG : (size == 1 ? T_CHAR : T_INT), size);
}

}  // namespace

// What a constant word does to the word of the other operand.
enum class word_effect { keep, clear, fill, apply };

word_effect effect_of(int code, uint64_t word, uint64_t ones) {
  if (code == IC_AND) return word == 0 ? word_effect::clear : word == ones ? word_effect::keep : word_effect::apply;
  if (code == IC_OR) return word == 0 ? word_effect::keep : word == ones ? word_effect::fill : word_effect::apply;
  return word == 0 ? word_effect::keep : word_effect::apply;
}

// and/or/eor with a constant between operands in memory or zero-page
// registers, word by word: a word of the constant that is all zeros or all
// ones keeps the word (a copy, nothing in place), clears it (stz) or fills
// it, and only the other words run the operation.
bool logic_with_constant(IC *p, int size) {
  const operand &q1 = p->q1, &q2 = p->q2, &z = p->z;
  if (!is_const(q2) || is_floating(code_of(p->typf)) || size > 4) return false;
  if ((is_plain_reg(z) && z.reg < R_ZP0) || (is_plain_reg(q1) && q1.reg < R_ZP0)) return false;
  if (target_feeds_pointer(q1, z)) return false;
  load_constant(&q2.val, p->typf);
  uint64_t bits = mirrors.vumax;
  bool in_place = same_location(q1, z) && !(p->typf & Q_VOLATILE) && !operand_is_volatile(&q1);
  value_part parts[4];
  int n = value_parts(size, parts);
  for (int i = 0; i < n; i++) {
    const value_part &part = parts[i];
    uint64_t ones = part.width == 1 ? 0xff : 0xffff;
    uint64_t word = (bits >> (8 * part.byte)) & ones;
    if (part.width == 1) set_a8();
    else set_a16();
    switch (effect_of(p->code, word, ones)) {
      case word_effect::keep:
        if (!in_place) {
          load_a(q1, p->typf, part.byte);
          store_a(z, p->typf, part.byte);
        }
        break;
      case word_effect::clear:
        if (direct_operand(z)) {
          emit_op("stz", z, p->typf, part.byte);
        } else {
          out("\tlda\t#0\n");
          store_a(z, p->typf, part.byte);
        }
        break;
      case word_effect::fill:
        out(part.width == 1 ? "\tlda\t#255\n" : "\tlda\t#65535\n");
        store_a(z, p->typf, part.byte);
        break;
      case word_effect::apply:
        load_a(q1, p->typf, part.byte);
        emit_op(logic_mnemonic(p->code), q2, p->typf, part.byte);
        store_a(z, p->typf, part.byte);
        break;
    }
  }
  set_a16();
  return true;
}

void gen_logic(IC *p) {
  if (a_holds(p->q2, 0) && !a_holds(p->q1, 0)) std::swap(p->q1, p->q2);
  if (logic_with_constant(p, op_size(p->typf))) return;
  stash_accumulator_operand(p->q2);
  word_by_word(logic_mnemonic(p->code), p->q1, p->q2, p->z, p->typf, op_size(p->typf), nullptr);
}

namespace {

// 64-bit shifts (made from multiplications by powers of two) call the
// runtime: the count and then the value go on the stack, the result comes
// back in btmp0/btmp1.
void shift_llong(IC *p) {
  bool left = p->code == IC_LSL;
  const char *routine = left ? "___lslint64" : (is_unsigned(p->typf) ? "___lsruint64" : "___lsrint64");
  int64_t k;
  if (constant_count(p, k)) {
    // The count occupies one word on the stack, so its low 16 bits are passed.
    out("\tpea\t#%d\n", static_cast<int>(k & 0xffff));
  } else {
    int count_size = op_size(p->typf2 ? p->typf2 : T_INT);
    if (count_size == 1) set_a8();
    load_a(p->q2, p->typf2, 0);
    set_a16();
    if (count_size == 1) out("\tand\t#255\n");
    out("\tpha\n");
  }
  cg.pushed += 2;
  // Pushing from the highest word down leaves the value in normal byte order. The count in
  // cg.pushed grows with each word because the next load may be relative to the stack.
  for (int byte = 6; byte >= 0; byte -= 2) {
    load_a(p->q1, p->typf, byte);
    out("\tpha\n");
    cg.pushed += 2;
  }
  out("\t%s\t%s\n", tgt.call_mnemonic, routine);
  forget_y();
  // The caller removes the 10 bytes here, 2 for the count and 8 for the value, unlike with the
  // IEEE routines.
  adjust_stack(10, false);
  move_value(register_operand(R_BTMPPAIR0), p->z, p->typf, 8);
  note_used(R_BTMPPAIR0);
}

}  // namespace

void gen_shift(IC *p) {
  int size = op_size(p->typf);
  int64_t k;
  if (size == 8) {
    shift_llong(p);
    return;
  }
  if (size > 4) CG_FAIL();
  if (!constant_count(p, k)) {
    shift_by_variable(p, size);
    return;
  }
  // A negative constant count is treated as 0, so the value is passed on unshifted.
  if (k < 0) k = 0;
  if (size == 4) shift_long(p, k);
  else shift_short(p, k, size);
}

}  // namespace m65816::cg
