// "move" and "push": scalar copies word by word (bytes in 8-bit mode),
// pushes of arguments, and block copies with mvn, the run-time bank
// routine and the huge-copy routines.
#include <cinttypes>
#include <cmath>
#include "machines/65816/codegen.h"
#include "machines/65816/data.h"

namespace m65816::cg {

namespace {

// Decides whether stz can replace a load and store. The test runs load_constant, so it overwrites
// the global mirrors. With tgt.ieee even a floating 0.0 answers false; otherwise -0.0 is refused
// because its sign would be lost.
bool is_zero_constant(const operand &o, int typf) {
  if (!is_const(o)) return false;
  if (is_floating(code_of(typf)) && tgt.ieee) return false;
  load_constant(&o.val, typf);
  if (is_floating(code_of(typf))) return mirrors.vdouble == 0.0 && !std::signbit(mirrors.vdouble);
  return mirrors.vumax == 0;
}

bool aggregate(int typf) {
  int c = code_of(typf);
  return c == T_STRUCT || c == T_UNION || c == T_ARRAY || c > MAX_TYPE;
}

int move_size(const IC *p) {
  if (p->code == IC_MOVE) return static_cast<int>(p->q2.val.vmax);
  return op_size(p->typf);
}

void set_width(int width) {
  if (width == 1) set_a8();
  else set_a16();
}

void move_part(const operand &src, const operand &dst, int typf, value_part part) {
  set_width(part.width);
  if (is_zero_constant(src, typf) && direct_operand(dst)) {
    emit_op("stz", dst, typf, part.byte);
    return;
  }
  if (reg_is(dst, R_X) || (reg_is(dst, R_AX) && part.byte == 2)) {
    if (is_const(src) || is_address(src) || direct_operand(src)) {
      load_reg('x', src, typf, part.byte);
      return;
    }
  }
  // A word held in X goes straight to memory that stx reaches.
  bool from_x = reg_is(src, R_X) || (reg_is(src, R_AX) && part.byte == 2);
  if (from_x && part.width == 2) {
    store_reg('x', dst, typf, part.byte);
    return;
  }
  load_a(src, typf, part.byte);
  store_a(dst, typf, part.byte);
}

// Sizes up to 4 and exactly 8 move in parts, so 3 is scalar while 6 is a block copy; an aggregate
// is a block copy even at 2 bytes.
bool block_move(const IC *p, int size) {
  if (aggregate(p->typf)) return true;
  return size > 4 && size != 8;
}

}  // namespace

namespace {

// The target register is the pointer the source is read through: the higher
// parts wait on the stack until the low part has been read.
void move_through_own_pointer(const operand &src, const operand &dst, int typf, const value_part *parts, int n) {
  for (int i = n; i-- > 1;) {
    if (parts[i].width == 1) set_a8();
    load_a(src, typf, parts[i].byte);
    // Back in 16-bit mode, a one-byte part also takes a whole word, matching the 2 added to
    // cg.pushed and the 16-bit pull below.
    set_a16();
    out("\tpha\n");
    cg.pushed += 2;
  }
  // This overwrites the pointer, so the source cannot be read afterwards. The other parts were
  // pushed from the highest down and therefore come off in ascending order.
  move_part(src, dst, typf, parts[0]);
  for (int i = 1; i < n; i++) {
    set_a16();
    if (reg_is(dst, R_AX) && parts[i].byte == 2) {
      out("\tplx\n");  // A keeps the low word
      cg.pushed -= 2;
      continue;
    }
    out("\tpla\n");
    cg.pushed -= 2;
    if (parts[i].width == 1) set_a8();
    store_a(dst, typf, parts[i].byte);
  }
  set_a16();
}

}  // namespace

bool target_feeds_pointer(const operand &src, const operand &dst) {
  return is_plain_reg(dst) && is_dref(src) && operand_uses_reg(src, dst.reg);
}

void move_value(const operand &src, const operand &dst, int typf, int size) {
  bool same = same_location(src, dst);
  if (same && !(typf & Q_VOLATILE) && !operand_is_volatile(&src)) return;
  value_part parts[4];
  int n = value_parts(size, parts);
  if (same) {
    // x = x of a volatile x still reads and writes it: the barrier keeps the
    // peephole pass from dropping the store of the value just loaded.
    for (int i = 0; i < n; i++) {
      set_width(parts[i].width);
      load_a(src, typf, parts[i].byte);
      out("; volatile barrier\n");
      store_a(dst, typf, parts[i].byte);
    }
    set_a16();
    return;
  }
  if (n > 1 && target_feeds_pointer(src, dst)) {
    move_through_own_pointer(src, dst, typf, parts, n);
    return;
  }
  bool high_first = reg_is(dst, R_AX) && !reg_is(src, R_AX);
  if (high_first && n == 2 && operand_uses_reg(src, R_X)) {
    // Read through X: the high word waits on the stack and is pulled into X.
    set_width(parts[1].width);
    load_a(src, typf, parts[1].byte);
    set_a16();
    out("\tpha\n");
    cg.pushed += 2;
    set_width(parts[0].width);
    load_a(src, typf, 0);
    set_a16();
    out("\tplx\n");
    cg.pushed -= 2;
    return;
  }
  if (high_first) {
    for (int i = n; i-- > 0;) move_part(src, dst, typf, parts[i]);
  } else {
    for (int i = 0; i < n; i++) move_part(src, dst, typf, parts[i]);
  }
  set_a16();
}

void gen_move(IC *p) {
  if (!present(p->z) || !present(p->q1)) return;
  int size = move_size(p);
  if (block_move(p, size)) {
    gen_block_move(p, p->q1, p->z, size);
    return;
  }
  move_value(p->q1, p->z, p->typf, size);
}

namespace {

void push_word(const operand &o, int typf, int byte, int width) {
  if (is_const(o) && !(is_floating(code_of(typf)) && tgt.ieee)) {
    out("\tpea\t");
    // pea takes a 16-bit operand in either mode, so the flag is cleared just for printing and put
    // back without emitting a width switch.
    bool a8 = cg.a8;
    cg.a8 = false;
    print_field(o, typf, byte);
    cg.a8 = a8;
    out("\n");
  } else if (is_address(o) && !is_local(o.v)) {
    if (byte == 0) {
      out("\tpea\t#<");
      emit_address_field(cg.f, o.v, o.val.vmax, true);
    } else {
      out("\tpea\t#^(");
      emit_address_field(cg.f, o.v, o.val.vmax, true);
      out(")");
    }
    out("\n");
  } else if (is_plain_reg(o) && o.reg >= R_ZP0 && width == 2) {
    if (byte) out("\tpei\t(%s+%d)\n", regemit[o.reg], byte);
    else out("\tpei\t(%s)\n", regemit[o.reg]);
  } else if (reg_is(o, R_X) || (reg_is(o, R_AX) && byte == 2)) {
    out("\tphx\n");
  } else if (a_holds(o, byte)) {
    out("\tpha\n");
  } else if (width == 1) {
    set_a8();
    load_a(o, typf, byte);
    set_a16();
    // The 8-bit load leaves the upper half of A unchanged; the mask makes the pushed word the
    // zero-extended byte.
    out("\tand\t#255\n\tpha\n");
  } else {
    load_a(o, typf, byte);
    out("\tpha\n");
  }
  cg.pushed += 2;
}

}  // namespace

void gen_push(IC *p) {
  int64_t slot = p->q2.val.vmax;
  int size = static_cast<int>(p->z.val.vmax ? p->z.val.vmax : slot);
  if (!present(p->q1)) {
    adjust_stack(-slot, true);
  } else if (block_move(p, size)) {
    gen_block_move(p, p->q1, operand{}, slot);
  } else {
    value_part parts[4];
    int n = value_parts(size, parts);
    int64_t words = 0;
    // The stack grows downwards, so pushing the highest part first leaves the value little-endian
    // in memory.
    for (int i = n; i-- > 0;) {
      push_word(p->q1, p->typf, parts[i].byte, parts[i].width);
      words += 2;
    }
    // A one-byte part also counts as 2. With a slot of 6 and one word pushed, the remaining 4
    // bytes are reserved here, so the total equals the slot added to cg.arg_bytes.
    if (slot > words) adjust_stack(-(slot - words), true);
  }
  cg.arg_bytes += slot;
}

}  // namespace m65816::cg
