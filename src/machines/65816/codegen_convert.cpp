// "convert" between integer and pointer widths: truncation, zero and sign
// extension, and the data bank for near addresses widened to far pointers.
// Floating conversions are library calls made before code generation.
#include "machines/65816/codegen.h"

namespace m65816::cg {

namespace {

// A holds the low word (16 bits) of the value; its sign or zero extension
// goes into the bytes from `from` up to `size` of z, and A into the low word.
void store_extended(const operand &z, int typf, int size, bool is_signed) {
  if (size == 2) {
    store_a(z, typf, 0);
    return;
  }
  if (size == 4 && !is_signed) {
    extend_word_to_long(z, typf, true);
    return;
  }
  if (size == 4) {
    if (reg_is(z, R_AX)) {
      int l = new_code_label();
      out("\tldx\t#0\n\tcmp\t#0\n");
      branch_to("bpl", l);
      out("\tdex\n");
      emit_label(l);
      return;
    }
    extend_word_to_long(z, typf, false);
    return;
  }
  if (size != 8) CG_FAIL();
  store_a(z, typf, 0);
  if (is_signed) {
    out("\tcmp\t#32768\n\tlda\t#0\n\tsbc\t#0\n\teor\t#65535\n");  // the sign word
  } else {
    out("\tlda\t#0\n");
  }
  for (int b = 2; b < 8; b += 2) store_a(z, typf, b);
}

// Extends a 4-byte value already stored in z to 8 bytes.
void extend_long_to_llong(const operand &q1, const operand &z, int typf, bool is_signed) {
  move_value(q1, z, T_LONG, 4);
  if (is_signed) {
    load_a(z, typf, 2);
    out("\tcmp\t#32768\n\tlda\t#0\n\tsbc\t#0\n\teor\t#65535\n");  // the sign word
  } else {
    out("\tlda\t#0\n");
  }
  store_a(z, typf, 4);
  store_a(z, typf, 6);
}

void load_char_as_word(const operand &q1, int from_typf) {
  set_a8();
  load_a(q1, from_typf, 0);
  set_a16();
  if (is_unsigned(from_typf)) {
    out("\tand\t#255\n");
  } else {
    out("\teor\t#128\n\tand\t#255\n\tsec\n\tsbc\t#128\n");
  }
}

void widen_to_pointer(const operand &q1, const operand &z, int typf, int from_typf, int size) {
  if (reg_is(z, R_AX)) {
    out("\tldx\t#^__DBR_init\n");
    if (!a_holds(q1, 0)) load_a(q1, from_typf, 0);
    return;
  }
  if (!a_holds(q1, 0)) load_a(q1, from_typf, 0);
  store_a(z, typf, 0);
  if (size == 3) set_a8();
  out("\tlda\t#^__DBR_init\n");
  store_a(z, typf, 2);
  set_a16();
}

void far3_to_4(const operand &q1, const operand &z, int typf) {
  operand src = q1;
  if (reg_is(z, R_AX)) {
    set_a8();
    load_a(src, T_FPOINTER3, 2);
    set_a16();
    out("\tand\t#255\n\ttax\n");
    load_a(src, T_FPOINTER3, 0);
    return;
  }
  load_a(src, T_FPOINTER3, 0);
  store_a(z, typf, 0);
  set_a8();
  load_a(src, T_FPOINTER3, 2);
  set_a16();
  out("\tand\t#255\n");
  store_a(z, typf, 2);
}

// Between the IEEE float and double formats (conversions the parameter
// loading makes after the library calls were inserted): a runtime call with
// the argument in r0/r1 (float) or btmp0/btmp1 (double).
void convert_float_width(IC *p, int ts) {
  bool to_double = ts == 8;
  int arg = to_double ? R_ZPPAIR0 : R_BTMPPAIR0;
  int result = to_double ? R_BTMPPAIR0 : R_AX;
  bool keep_r0 = to_double && (cg.marks[R_ZPPAIR0] & MARK_ALLOCATED) && !reg_is(p->q1, R_ZPPAIR0);
  if (keep_r0) {
    out("\tpei\t(%s+2)\n\tpei\t(%s)\n", regemit[R_ZP0], regemit[R_ZP0]);
    cg.pushed += 4;
  }
  move_value(p->q1, register_operand(arg), p->typf2, to_double ? 4 : 8);
  out("\t%s\t%s\n", tgt.call_mnemonic, to_double ? "___flt32toflt64" : "___flt64toflt32");
  forget_y();
  move_value(register_operand(result), p->z, p->typf, ts);
  if (keep_r0) {
    out("\ttay\n\tpla\n\tsta\t%s\n\tpla\n\tsta\t%s+2\n\ttya\n", regemit[R_ZP0], regemit[R_ZP0]);
    cg.pushed -= 4;
    forget_y();
  }
  note_used(arg);
}

// Conversion to _Bool: 1 when any byte of the value is set, else 0.
void convert_to_bool(IC *p, int fs) {
  value_part parts[4];
  int n = value_parts(fs, parts);
  int set = new_code_label(), done = new_code_label();
  for (int i = 0; i < n; i++) {
    if (parts[i].width == 1) set_a8();
    else set_a16();
    if (!a_holds(p->q1, parts[i].byte)) load_a(p->q1, p->typf2, parts[i].byte);
    else out("\tcmp\t#0\n");
    set_a16();
    branch_to("bne", set);
  }
  out("\tlda\t#0\n");
  branch_to("bra", done);
  emit_label(set);
  out("\tlda\t#1\n");
  emit_label(done);
  set_a8();
  store_a(p->z, p->typf, 0);
  set_a16();
}

}  // namespace

void gen_convert(IC *p) {
  int to = p->typf, from = p->typf2;
  int ts = op_size(to), fs = op_size(from);
  if ((to & Q_BOOL) && !(from & Q_BOOL)) {
    convert_to_bool(p, fs);
    return;
  }
  if (!must_convert(from, to, 0) && ts == fs) {
    move_value(p->q1, p->z, to, ts);
    return;
  }
  if (is_floating(code_of(to)) || is_floating(code_of(from))) {
    if (ts == fs) {
      move_value(p->q1, p->z, to, ts);
      return;
    }
    if (is_floating(code_of(to)) && is_floating(code_of(from))) {
      convert_float_width(p, ts);
      return;
    }
    CG_FAIL();
  }
  if (ts <= fs) {
    move_value(p->q1, p->z, to, ts);
    return;
  }
  bool from_signed = !is_unsigned(from) && is_integer(code_of(from));
  if (fs == 1) {
    load_char_as_word(p->q1, from);
    store_extended(p->z, to, ts == 3 ? 4 : ts, from_signed);
    return;
  }
  if (fs == 2) {
    if (is_pointer(code_of(to))) {
      widen_to_pointer(p->q1, p->z, to, from, ts);
      return;
    }
    if (!a_holds(p->q1, 0)) load_a(p->q1, from, 0);
    store_extended(p->z, to, ts, from_signed);
    return;
  }
  if (fs == 3 && ts == 4) {
    far3_to_4(p->q1, p->z, to);
    return;
  }
  if (fs == 4 && ts == 8) {
    extend_long_to_llong(p->q1, p->z, to, from_signed);
    return;
  }
  if (fs == 3 && ts == 8) {
    CG_FAIL();
  }
  CG_FAIL();
}

}  // namespace m65816::cg
