// Operand facts and the operand field of one byte of an operand: registers,
// stack slots, static objects, constants, addresses and dereferences through
// registers, stack pointers, constant addresses and addressing-mode records.
#include <cinttypes>
#include <cstdarg>
#include "machines/65816/codegen.h"
#include "machines/65816/data.h"
#include "machines/65816/float_format.h"
#include "supp/output.h"

namespace m65816::cg {

// ---- facts ----------------------------------------------------------------------------
bool is_local(const var_desc *v) {
  // Both storage classes are given a frame position by frame_position(), so a variable declared as
  // register counts as local here too. A null descriptor gives false.
  return v && (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER);
}

bool near_object(const var_desc *v) {
  if (!v) return false;
  // Functions are reached through far pointers, so they never count as near, whatever the
  // threshold says.
  if (v->vtyp && code_of(v->vtyp->flags) == T_FUNCTION) return false;
  return pointer_kind_of_object(v, 1) == T_NPOINTER;
}

bool reg_is(const operand &o, int r) { return is_plain_reg(o) && o.reg == r; }

bool overlaps(int r1, int r2) {
  // Zero and negative numbers mean "no register" and overlap nothing, not even themselves. Callers
  // rely on this when they pass an unused base or index.
  if (r1 <= 0 || r2 <= 0) return false;
  if (r1 == r2) return true;
  // Pairs are compared by their halves, so a pair overlaps each of its halves and any other pair
  // that shares one with it.
  int h1[2], h2[2];
  bool p1 = register_pair_halves(r1, h1) != 0, p2 = register_pair_halves(r2, h2) != 0;
  if (p1 && p2) return h1[0] == h2[0] || h1[0] == h2[1] || h1[1] == h2[0] || h1[1] == h2[1];
  if (p1) return h1[0] == r2 || h1[1] == r2;
  if (p2) return h2[0] == r1 || h2[1] == r1;
  return false;
}

bool operand_uses_reg(const operand &o, int r) {
  // The flag is set for a plain register and for a dereference through one, so a pointer register
  // counts as used even when the operand is a destination.
  if ((o.flags & OP_REG) && overlaps(o.reg, r)) return true;
  if (o.am && (overlaps(o.am->base, r) || overlaps(o.am->index, r))) return true;
  return false;
}

bool ic_mentions_reg(const IC *p, int r) {
  return operand_uses_reg(p->q1, r) || operand_uses_reg(p->q2, r) || operand_uses_reg(p->z, r);
}

bool ic_reads_reg(const IC *p, int r) {
  if (ic_mentions_reg(p, r)) return true;
  // A get-return reads the result register, which is no operand.
  if (p->code != IC_GETRETURN) return false;
  int result = return_register_of_typf(p->typf);
  return result && overlaps(result, r);
}

int op_size(int typf) {
  int c = code_of(typf);
  if (c > MAX_TYPE) CG_FAIL();
  return static_cast<int>(sizetab[c]);
}

int pointer_kind_of_dref(const operand &o) {
  // The sources are tried from most to least specific: the record, the recorded pointer type, then
  // the register width. With none of them to go by, the pointer is taken as a 4-byte far one.
  if (o.am) return o.am->ptrkind;
  int c = code_of(o.dtyp);
  if (is_pointer(c)) return c;
  if ((o.flags & OP_REG) && regsize[o.reg] == 2) return T_NPOINTER;
  return T_FPOINTER4;
}

bool same_location(const operand &a, const operand &b) {
  // The scratch flag says nothing about where the value lives, so it is left out of the
  // comparison.
  if ((a.flags & ~OP_SCRATCH) != (b.flags & ~OP_SCRATCH)) return false;
  if ((a.flags & OP_REG) && a.reg != b.reg) return false;
  if ((a.flags & OP_VAR) && (a.v != b.v || a.val.vmax != b.val.vmax)) return false;
  if ((a.flags & OP_CONST) && a.val.vumax != b.val.vumax) return false;
  if ((a.am == nullptr) != (b.am == nullptr)) return false;
  if (a.am) {
    // Records are compared by content, because fold() allocates a separate one for each use.
    const addressing_mode &x = *a.am, &y = *b.am;
    if (x.kind != y.kind || x.base != y.base || x.index != y.index || x.offset != y.offset || x.sym != y.sym) return false;
  }
  return true;
}

int value_parts(int size, value_part parts[4]) {
  // Each part is a byte offset and a width, and the result is the number of parts. Size 3 gives a
  // word at 0 and a single byte at 2; size 8 gives words at 0, 2, 4 and 6.
  switch (size) {
    case 1: parts[0] = {0, 1}; return 1;
    case 2: parts[0] = {0, 2}; return 1;
    case 3: parts[0] = {0, 2}; parts[1] = {2, 1}; return 2;
    case 4: parts[0] = {0, 2}; parts[1] = {2, 2}; return 2;
    case 8: for (int i = 0; i < 4; i++) parts[i] = {2 * i, 2}; return 4;
    default: CG_FAIL();
  }
}

// ---- frame positions ------------------------------------------------------------------
int64_t frame_position(const var_desc *v) {
  if (!is_local(v)) CG_FAIL();
  // The stack pointer points at the free byte below the last push, so the object at offset 0
  // starts at position 1.
  if (v->offset >= 0) return v->offset + 1;
  int64_t return_bytes = tgt.sc ? 2 : 3;
  // Negative offsets lie above the frame, the saved registers and the return address. With a frame
  // of 10, 4 saved bytes and a 3-byte return address, offset -1 is at 10 + 4 + 3 + 1 = 18.
  return cg.frame + cg.saved_bytes + return_bytes - v->offset;
}

// Negative for a constant index below the start of a local object (an
// access outside the object, which gets a warning but still compiles).
int64_t stack_position(const operand &o, int64_t byte) {
  int64_t pos = frame_position(o.v) + o.val.vmax + byte;
  // Each push moves the stack pointer away from the frame, so cg.pushed must be exact whenever an
  // operand is printed. The frame pointer stays put and needs no correction.
  if (cg.frame_reg == FRAME_SP) pos += cg.pushed;
  return pos;
}

bool within_stack_offsets(int64_t pos) { return pos >= 0 && pos <= 255; }

long as_immediate_word(int64_t value) {
  // Values that fit a word as signed or unsigned keep their sign in the output; others wrap, so
  // 65537 becomes 1.
  if (value >= -32768 && value <= 65535) return static_cast<long>(value);
  return static_cast<long>(value & 0xffff);
}

namespace {

void field_text(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void field_text(const char *fmt, ...) {
  if (!cg.f) return;
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  emit(cg.f, "%s", buffer);
}

const char *frame_base_name() { return regemit[zp_reg(26)]; }

void reg_field(int r, int byte) {
  // A and X have no memory address and cannot be written as an operand field.
  if (r < R_ZP0) CG_FAIL();
  if (byte) field_text("%s+%d", regemit[r], byte);
  else field_text("%s", regemit[r]);
}

// Bits of an integer, pointer or floating constant in the target format.
uint64_t constant_bits(const operand &o, int typf) {
  int c = code_of(typf);
  if (is_floating(c)) {
    // load_constant() leaves its result in the shared mirrors, so read it before another constant
    // is loaded.
    load_constant(&o.val, typf);
    return static_cast<uint64_t>(target_float_value(mirrors.vdouble, typf));
  }
  load_constant(&o.val, typf);
  return mirrors.vumax;
}

void immediate_field(const operand &o, int typf, int byte) {
  uint64_t bits = constant_bits(o, typf) >> (8 * byte);
  // The mask follows the current accumulator width. For 0x12345678 at byte 2 the field is 0x1234,
  // or 0x34 while A is 8 bits wide.
  bits &= cg.a8 ? 0xff : 0xffff;
  field_text("#%d", static_cast<int>(bits));
}

void address_constant_field(const operand &o, int byte) {
  if (is_local(o.v)) CG_FAIL();
  if (byte == 0) {
    field_text("#<");
    emit_address_field(cg.f, o.v, o.val.vmax, true);
  } else if (byte == 2) {
    // The parentheses make the bank operator apply to the whole sum when an offset precedes the
    // name.
    field_text("#^(");
    emit_address_field(cg.f, o.v, o.val.vmax, true);
    field_text(")");
  } else if (byte == 3) {
    field_text("#0");
  } else {
    CG_FAIL();
  }
}

void am_field(const operand &o, int byte) {
  const addressing_mode &am = *o.am;
  bool near_access = am.ptrkind == T_NPOINTER;
  switch (am.kind) {
    case 1:
      if (am.base == R_X) {
        // With X as base the offset goes into the instruction itself. Other bases have it in Y,
        // loaded by prepare_y(), and the text after the semicolon is only an assembler comment.
        field_text("!%" PRId64 ",x", am.offset + byte);
        return;
      }
      field_text(near_access ? "(%s),y ;am(%" PRId64 ")" : "[%s],y ;am(%" PRId64 ")", regemit[am.base], am.offset);
      return;
    case 2:
      field_text(near_access ? "(%s),y ;am(%s)" : "[%s],y ;am(%s)", regemit[am.base], regemit[am.index]);
      return;
    case 3:
      field_text(near_access ? "!" : ">");
      field_text("%" PRId64, am.offset + byte);
      if (am.sym) {
        field_text("+");
        emit_object_name(cg.f, am.sym);
      }
      if (am.index == R_X) field_text(",x ;am(%s)", regemit[am.index]);
      else field_text(near_access ? ",y ;am(%s)" : ",x ;am(%s)", regemit[am.index]);
      return;
    default: CG_FAIL();
  }
}

void dref_field(const operand &o, int typf, int byte) {
  (void)typf;
  if (o.am) {
    am_field(o, byte);
    return;
  }
  bool near_ptr = pointer_kind_of_dref(o) == T_NPOINTER;
  if (o.flags & OP_CONST) {
    load_constant(&o.val, o.dtyp ? o.dtyp : T_FPOINTER4);
    uint64_t address = (mirrors.vumax & 0xffffff) + static_cast<uint64_t>(byte);
    field_text(near_ptr ? "%" PRIu64 : ">%" PRIu64, address);
    return;
  }
  if (o.flags & OP_REG) {
    if (o.reg == R_X) {
      field_text("!%d,x", byte);
      return;
    }
    if (o.reg < R_ZP0) CG_FAIL();
    const char *open = near_ptr ? "(" : "[", *close = near_ptr ? ")" : "]";
    // The form without Y is used for byte 0 only. needs_y() makes the same distinction, and the
    // two must stay in step.
    if (byte == 0) field_text("%s%s%s", open, regemit[o.reg], close);
    else field_text("%s%s%s,y", open, regemit[o.reg], close);
    return;
  }
  if ((o.flags & OP_VAR) && is_local(o.v) && near_ptr && cg.frame_reg == FRAME_SP) {
    // This is the position of the pointer itself, hence byte 0; the byte within the target goes
    // into Y.
    int64_t pos = stack_position(o, 0);
    if (!within_stack_offsets(pos)) CG_FAIL();
    field_text("(%" PRId64 ",s),y", pos);
    return;
  }
  // Pointers held elsewhere in memory must already have been copied to a register by
  // prepare_operands().
  CG_FAIL();
}

void variable_field(const operand &o, int byte) {
  if (is_local(o.v)) {
    if (cg.frame_reg == FRAME_SP) {
      int64_t pos = stack_position(o, byte);
      // Locals out of reach are turned into dereferences by address_far_local() beforehand, so
      // failing here means that step was missed.
      if (!within_stack_offsets(pos)) CG_FAIL();
      field_text("%" PRId64 ",s", pos);
    } else {
      field_text(tgt.model == MODEL_TINY ? "(%s),y" : "[%s],y", frame_base_name());
    }
    return;
  }
  emit_address_field(cg.f, o.v, o.val.vmax + byte);
}

}  // namespace

// Y for the field of `byte` of o: 0 when not needed, else the value (or -1
// when Y comes from an index register).
bool needs_y(const operand &o, int byte) {
  if (o.am) return o.am->kind == 2 || (o.am->kind == 1 && o.am->base != R_X) || (o.am->kind == 3 && o.am->index != R_X && o.am->ptrkind == T_NPOINTER);
  if (o.flags & DREFOBJ) {
    if (o.flags & OP_CONST) return false;
    if (o.flags & OP_REG) return o.reg != R_X && byte != 0;
    return true;  // (n,s),y
  }
  if ((o.flags & (OP_VAR | OP_REG | VARADR)) == OP_VAR && is_local(o.v)) return cg.frame_reg == FRAME_FP;
  return false;
}

void prepare_y(const operand &o, int typf, int byte) {
  (void)typf;
  if (!needs_y(o, byte)) return;
  if (o.am) {
    const addressing_mode &am = *o.am;
    if (am.kind == 1) {
      // For offset 10, the word at byte 2 is reached with Y = 12.
      load_y(am.offset + byte);
      return;
    }
    // The index register's value, raised for the following bytes.
    if (am.index == R_X) out("\ttxy\n");
    else out("\tldy\t%s\n", regemit[am.index]);
    for (int i = 0; i < byte; i++) out("\tiny\n");
    // Y now holds a run-time value, so what was known about its contents no longer applies.
    forget_y();
    return;
  }
  if (o.flags & DREFOBJ) {
    load_y(byte);
    return;
  }
  // An offset outside the frame (an access outside the object) wraps.
  load_y(as_immediate_word(frame_position(o.v) + o.val.vmax + byte) & 0xffff);
}

void print_field(const operand &o, int typf, int byte) {
  // Dereferences are tested first because they also carry the register, variable or constant flag
  // of their pointer.
  if (o.flags & DREFOBJ) {
    dref_field(o, typf, byte);
    return;
  }
  if (o.flags & OP_REG) {
    reg_field(o.reg, byte);
    return;
  }
  if (is_address(o)) {
    address_constant_field(o, byte);
    return;
  }
  if (o.flags & OP_VAR) {
    variable_field(o, byte);
    return;
  }
  if (o.flags & OP_CONST) {
    // IEEE constants are read from the constant pool through a label; in the other formats their
    // bits are written as immediates.
    if (is_floating(code_of(typf)) && tgt.ieee) {
      int label = pool_constant_label(typf, &o.val);
      if (byte) field_text("l%d+%d", label, byte);
      else field_text("l%d", label);
      return;
    }
    immediate_field(o, typf, byte);
    return;
  }
  CG_FAIL();
}

void emit_op(const char *mn, const operand &o, int typf, int byte) {
  // This may emit a load of Y, so it has to come before the mnemonic starts its line.
  prepare_y(o, typf, byte);
  out("\t%s\t", mn);
  print_field(o, typf, byte);
  out("\n");
}

}  // namespace m65816::cg
