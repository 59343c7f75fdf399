// Loads and stores of A, X and Y from one part of an operand, and the
// address of a local object.
#include "machines/65816/codegen.h"

namespace m65816::cg {

namespace {

// Moves one part of an operand, chosen by its byte offset, between memory or a register and A, X
// or Y. load_reg and store_reg pass 'a' on to load_a and store_a, and for X and Y use a transfer
// or a direct instruction where one exists, otherwise going through A. In R_AX, byte 0 is in A and
// byte 2 in X. load_address_low computes the address of a local object, which load_a uses for its
// low part.
bool is_zp_reg(const operand &o) { return is_plain_reg(o) && o.reg >= R_ZP0; }

// Addressed directly (direct page or absolute): the forms that X and Y loads
// and stores, stz, inc and the shifts of memory accept.
bool is_direct(const operand &o) {
  // Locals and far objects are excluded because ldx, ldy, stx and sty have no stack-relative or
  // long addressing forms.
  if (is_zp_reg(o)) return true;
  if (is_mem_var(o) && !is_local(o.v)) return near_object(o.v);
  return false;
}

void register_load(char r, int reg, int byte) {
  if (byte) out("\tld%c\t%s+%d\n", r, regemit[reg], byte);
  else out("\tld%c\t%s\n", r, regemit[reg]);
}

void register_store(char r, int reg, int byte) {
  if (byte) out("\tst%c\t%s+%d\n", r, regemit[reg], byte);
  else out("\tst%c\t%s\n", r, regemit[reg]);
}

}  // namespace

bool direct_operand(const operand &o) { return is_direct(o); }

bool a_holds(const operand &o, int byte) {
  return byte == 0 && (reg_is(o, R_A) || reg_is(o, R_AX));
}

void load_address_low(const operand &o) {
  if (!is_address(o)) CG_FAIL();
  if (!is_local(o.v)) {
    emit_op("lda", o, T_INT, 0);
    return;
  }
  int64_t pos;
  if (cg.frame_reg == FRAME_FP) {
    out("\tlda\t%s\n", regemit[zp_reg(26)]);
    pos = frame_position(o.v) + o.val.vmax;
  } else {
    out("\ttsc\n");
    pos = stack_position(o, 0);
  }
  if (pos >= 1 && pos <= 3 && cg.frame_reg == FRAME_SP) {
    for (int64_t i = 0; i < pos; i++) out("\tina\n");
  } else if (pos != 0) {
    out("\tclc\n\tadc\t#%ld\n", as_immediate_word(pos));
  }
}

void load_a(const operand &o, int typf, int byte) {
  if (is_plain_reg(o)) {
    switch (o.reg) {
      case R_A: if (byte) CG_FAIL(); return;
      // Fetching byte 2 overwrites the low word in A, so a caller that needs both must take byte 0
      // first.
      case R_AX: if (byte == 2) out("\ttxa\n"); else if (byte) CG_FAIL(); return;
      case R_X: if (byte) CG_FAIL(); out("\ttxa\n"); return;
      default: register_load('a', o.reg, byte); return;
    }
  }
  if (is_address(o) && is_local(o.v)) {
    // The stack lies in bank 0, so the upper part of a local address is zero.
    if (byte == 0) load_address_low(o);
    else out("\tlda\t#0\n");
    return;
  }
  emit_op("lda", o, typf, byte);
}

namespace {

// A volatile operation whose result goes back to where an operand came from.
bool volatile_in_place(const IC *p) {
  if (!p || !ic_is_volatile(p) || !p->z.flags) return false;
  return same_location(p->q1, p->z) || same_location(p->q2, p->z);
}

}  // namespace

void store_a(const operand &o, int typf, int byte) {
  if (is_plain_reg(o)) {
    switch (o.reg) {
      case R_A: if (byte) CG_FAIL(); return;
      case R_AX: if (byte == 2) out("\ttax\n"); else if (byte) CG_FAIL(); return;
      case R_X: if (byte) CG_FAIL(); out("\ttax\n"); return;
      default: register_store('a', o.reg, byte); return;
    }
  }
  if (is_const(o) || is_address(o)) CG_FAIL();
  // A volatile object stored back with the value just loaded from it (x += 0,
  // x &= -1) is still written: the barrier keeps the peephole pass from
  // taking the store for a copy of what memory already holds.
  if (volatile_in_place(cg.current)) out("; volatile barrier\n");
  emit_op("sta", o, typf, byte);
}

void load_reg(char r, const operand &o, int typf, int byte) {
  if (r == 'a') {
    load_a(o, typf, byte);
    return;
  }
  if (r == 'y') forget_y();
  if (is_plain_reg(o) && o.reg < R_ZP0) {
    // A value already in X needs no instruction when X is the target, hence the empty string.
    bool from_x = o.reg == R_X || (o.reg == R_AX && byte == 2);
    if (from_x) out(r == 'y' ? "\ttxy\n" : "");
    else out(r == 'y' ? "\ttay\n" : "\ttax\n");
    return;
  }
  if (is_direct(o) || is_const(o) || (is_address(o) && !is_local(o.v))) {
    emit_op(r == 'x' ? "ldx" : "ldy", o, typf, byte);
    return;
  }
  // This route overwrites A; it serves operands such as local variables.
  load_a(o, typf, byte);
  out(r == 'y' ? "\ttay\n" : "\ttax\n");
}

void store_reg(char r, const operand &o, int typf, int byte) {
  if (r == 'a') {
    store_a(o, typf, byte);
    return;
  }
  if (is_plain_reg(o) && o.reg < R_ZP0) {
    bool to_x = o.reg == R_X || (o.reg == R_AX && byte == 2);
    if (to_x) out(r == 'y' ? "\ttyx\n" : "");
    else out(r == 'y' ? "\ttya\n" : "\ttxa\n");
    return;
  }
  if (is_direct(o)) {
    emit_op(r == 'x' ? "stx" : "sty", o, typf, byte);
    return;
  }
  // A is lost here as well, since the value passes through it to reach store_a.
  out(r == 'y' ? "\ttya\n" : "\ttxa\n");
  store_a(o, typf, byte);
}

}  // namespace m65816::cg
