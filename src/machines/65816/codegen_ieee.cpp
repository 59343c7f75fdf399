// IEEE floating point (option ieee): arithmetic and comparisons through the
// runtime's load/operate/store interface, which takes operand addresses on
// the stack (bank word first) and removes them itself.
#include <cstdio>
#include "machines/65816/codegen.h"
#include "machines/65816/data.h"

namespace m65816::cg {

namespace {

// Emits floating arithmetic and compare-and-branch code for the ieee option as sequences of
// runtime calls. The generators push operand addresses with push_address, then call_routine
// consumes them from the top down, four bytes a call. Both helpers keep cg.pushed in step with the
// stack, because stack-relative operands are addressed through it. cg.ieee_open is set from the
// first push until the last call.
char format_letter(int typf) { return op_size(typf) == 4 ? 's' : 'd'; }

void call_routine(const char *name, int typf) {
  out("\t%s\t___%s%c\n", tgt.call_mnemonic, name, format_letter(typf));
  cg.pushed -= 4;  // the routine removes the address
  forget_y();
}

void push_pointer_words(const operand &ptr, int kind) {
  if (is_plain_reg(ptr) && ptr.reg >= R_ZP0) {
    if (kind == T_NPOINTER) out("\tpea\t#^__DBR_init\n");
    else out("\tpei\t(%s+2)\n", regemit[ptr.reg]);
    out("\tpei\t(%s)\n", regemit[ptr.reg]);
  } else {
    if (kind == T_NPOINTER) {
      out("\tpea\t#^__DBR_init\n");
    } else {
      // A three-byte pointer has only its bank byte at offset 2, so the mask drops the
      // neighbouring byte that the 16-bit load brings in.
      load_a(ptr, kind, 2);
      if (op_size(kind) == 3) out("\tand\t#255\n");
      out("\tpha\n");
    }
    // The bank word is already on the stack, so a stack-relative ptr lies two bytes further away
    // for the second load. The count is taken back below because push_address adds all four bytes
    // at once.
    cg.pushed += 2;
    load_a(ptr, kind, 0);
    out("\tpha\n");
    cg.pushed -= 2;
  }
}

// Pushes the 4-byte address of the object of o.
void push_address(const operand &o, int typf) {
  if (o.flags & DREFOBJ) {
    operand ptr = o;
    ptr.flags &= ~DREFOBJ;
    if (o.flags & OP_CONST) {
      load_constant(&o.val, o.dtyp ? o.dtyp : T_FPOINTER4);
      // A constant address 0x123456 is pushed as 0x12, then 0x3456.
      out("\tpea\t#%d\n\tpea\t#%d\n", static_cast<int>((mirrors.vumax >> 16) & 0xff),
          static_cast<int>(mirrors.vumax & 0xffff));
    } else {
      push_pointer_words(ptr, pointer_kind_of_dref(o));
    }
  } else if (is_const(o)) {
    int label = pool_constant_label(typf, &o.val);
    out("\tpea\t#^(l%d)\n\tpea\t#<l%d\n", label, label);
  } else if (is_plain_reg(o)) {
    if (o.reg < R_ZP0) CG_FAIL();
    // Zero-page registers live in bank 0, so the bank word is zero.
    out("\tpea\t#0\n\tpea\t#%s\n", regemit[o.reg]);
  } else if (is_local(o.v)) {
    out("\tpea\t#0\n");
    cg.pushed += 2;
    operand address = o;
    address.flags |= VARADR;
    load_address_low(address);
    out("\tpha\n");
    cg.pushed -= 2;
  } else {
    out("\tpea\t#^(");
    emit_address_field(cg.f, o.v, o.val.vmax, true);
    out(")\n\tpea\t#<");
    emit_address_field(cg.f, o.v, o.val.vmax, true);
    out("\n");
  }
  cg.pushed += 4;
}

const char *operation_name(int code) {
  switch (code) {
    case IC_ADD: return "add";
    case IC_SUB: return "sub";
    case IC_MUL: return "mul";
    case IC_DIV: return "div";
    default: CG_FAIL();
  }
}

// Sequences must not nest: a second one would put its addresses on top of those still waiting for
// their routines.
void open_sequence() {
  if (cg.ieee_open) CG_FAIL();
  cg.ieee_open = true;
}

}  // namespace

bool ieee_float(int typf) { return tgt.ieee && is_floating(code_of(typf)); }

// Every address is pushed before the first call (the last one used first):
// the routines may change A, X and Y, which can hold a pointer operand.
void gen_ieee_arith(IC *p) {
  open_sequence();
  // The target goes deepest because fstore runs last. Three pushes add 12 bytes to cg.pushed and
  // the three calls take them off again.
  push_address(p->z, p->typf);
  push_address(p->q2, p->typf);
  push_address(p->q1, p->typf);
  call_routine("fload", p->typf);
  char name[16];
  std::snprintf(name, sizeof name, "f%s", operation_name(p->code));
  call_routine(name, p->typf);
  call_routine("fstore", p->typf);
  cg.ieee_open = false;
}

void gen_ieee_compare(IC *p, IC *branch) {
  open_sequence();
  operand q2 = p->q2;
  // A test has no second operand, so a 0.0 of the compared type is built, which push_address
  // places in the constant pool.
  if (p->code == IC_TEST) {
    q2 = operand{};
    q2.flags = OP_CONST;
    load_constant(&q2.val, T_INT);
    set_mirrors_double(0.0);
    store_constant(&q2.val, p->typf);
  }
  push_address(p->q1, p->typf);
  push_address(q2, p->typf);
  call_routine("fload", p->typf);
  call_routine("fcmp", p->typf);
  cg.ieee_open = false;
  // The branches read the flags fcmp leaves, so nothing that changes flags may be emitted in
  // between.
  int label = branch->typf;
  switch (branch->code) {
    case IC_BEQ: conditional_branch("beq", label); return;
    case IC_BNE: conditional_branch("bne", label); return;
    case IC_BLT: conditional_branch("bmi", label); return;
    // Less-or-equal takes two branches to the same label, one on N and one on Z.
    case IC_BLE:
      conditional_branch("bmi", label);
      conditional_branch("beq", label);
      return;
    case IC_BGT: conditional_branch("bvs", label); return;
    default:
      conditional_branch("bvs", label);
      conditional_branch("beq", label);
      return;
  }
}

void gen_ieee_convert(IC *p) { (void)p; CG_FAIL(); }

}  // namespace m65816::cg
