// Block copies: "move" and "push" of structures and other values of five
// bytes or more.  X gets the source address, Y the destination, A the size
// minus 1 for mvn; a bank known only at run time goes through ___fmvn, huge
// pointers and sizes of 64 KiB or more through the huge-copy routines.
#include <cinttypes>
#include "machines/65816/codegen.h"
#include "machines/65816/data.h"

namespace m65816::cg {

namespace {

// Where the bank byte of an address comes from: fixed at 0, taken from __DBR_init, from the
// object's symbol, from a constant address, or from a pointer that is only known when the code
// runs.
enum bank_kind : int { BANK_STACK, BANK_NEAR, BANK_SYMBOL, BANK_CONST, BANK_RUNTIME };

struct block_side {
  operand o{};          // absent for the stack slot of a push
  int bank = BANK_STACK;
  // Outranks bank when the copy routine is chosen.
  bool huge = false;
};

// With DREFOBJ cleared the operand names the pointer itself, so load_a reads its bytes rather than
// what it points to.
operand pointer_of(const operand &o) {
  operand p = o;
  p.flags &= ~DREFOBJ;
  return p;
}

block_side classify(const operand &o) {
  block_side s;
  s.o = o;
  // An absent operand keeps the defaults, which describe the push slot: bank 0, not huge.
  if (!present(o)) return s;
  if (o.flags & DREFOBJ) {
    if (o.flags & OP_CONST) {
      s.bank = BANK_CONST;
      return s;
    }
    int kind = pointer_kind_of_dref(o);
    if (kind == T_NPOINTER) s.bank = BANK_NEAR;
    else s.bank = BANK_RUNTIME;
    s.huge = kind == T_HPOINTER3 || kind == T_HPOINTER4;
    return s;
  }
  if (is_plain_reg(o)) {
    // Only zero-page registers have a memory address that a block copy can use.
    if (o.reg < R_ZP0) CG_FAIL();
    s.bank = BANK_STACK;  // zero page: bank 0
    return s;
  }
  if (!(o.flags & OP_VAR)) CG_FAIL();
  if (is_local(o.v)) {
    s.bank = BANK_STACK;
    return s;
  }
  int kind = pointer_kind_of_object(o.v, 1);
  s.bank = kind == T_NPOINTER ? BANK_NEAR : BANK_SYMBOL;
  s.huge = kind == T_HPOINTER3 || kind == T_HPOINTER4;  // may cross a bank
  return s;
}

// A pointer held in the accumulator moves to r28 (r28/r29) first.
void free_accumulator_pointer(block_side &s) {
  // The pointer is read in separate steps for low word and bank, with A overwritten in between, so
  // it must sit in memory. Only this copy of the operand changes, not the one in the IC.
  if (!(s.o.flags & DREFOBJ) || !(s.o.flags & OP_REG)) return;
  if (s.o.reg == R_A) {
    out("\tsta\t%s\n", regemit[R28]);
    s.o.reg = R28;
  } else if (s.o.reg == R_AX) {
    out("\tsta\t%s\n\tstx\t%s+2\n", regemit[R28], regemit[R28]);
    s.o.reg = R28PAIR;
  } else if (s.o.reg == R_X) {
    out("\tstx\t%s\n", regemit[R28]);
    s.o.reg = R28;
  }
}

void load_low(const block_side &s) {
  const operand &o = s.o;
  if (o.flags & DREFOBJ) {
    if (o.flags & OP_CONST) {
      load_constant(&o.val, o.dtyp ? o.dtyp : T_FPOINTER4);
      // A constant address 0x12345 gives 9029 (0x2345) here and bank 1 in load_bank.
      out("\tlda\t#%d\n", static_cast<int>(mirrors.vumax & 0xffff));
      return;
    }
    load_a(pointer_of(o), pointer_kind_of_dref(o), 0);
    return;
  }
  if (is_plain_reg(o)) {
    // The '#' makes this the register's address, not its contents.
    out("\tlda\t#%s\n", regemit[o.reg]);
    return;
  }
  operand address = o;
  address.flags |= VARADR;
  load_address_low(address);
}

// The bank byte into A (8-bit mode).
void load_bank(const block_side &s) {
  switch (s.bank) {
    case BANK_STACK: out("\tlda\t#0\n"); return;
    case BANK_NEAR: out("\tlda\t#^__DBR_init\n"); return;
    case BANK_SYMBOL:
      out("\tlda\t#^(");
      emit_address_field(cg.f, s.o.v, s.o.val.vmax, true);
      out(")\n");
      return;
    case BANK_CONST:
      load_constant(&s.o.val, s.o.dtyp ? s.o.dtyp : T_FPOINTER4);
      out("\tlda\t#%d\n", static_cast<int>((mirrors.vumax >> 16) & 0xff));
      return;
    default: load_a(pointer_of(s.o), pointer_kind_of_dref(s.o), 2); return;
  }
}

// Bank operand of mvn, which is encoded in the instruction; a bank known only at run time
// therefore fails here.
void bank_field(const block_side &s) {
  switch (s.bank) {
    case BANK_STACK: out("#0"); return;
    case BANK_NEAR: out("^__DBR_init"); return;
    case BANK_SYMBOL:
      if (s.o.val.vmax == 0) {
        out("^");
        emit_object_name(cg.f, s.o.v);
      } else {
        out("^(");
        emit_address_field(cg.f, s.o.v, s.o.val.vmax, true);
        out(")");
      }
      return;
    case BANK_CONST:
      load_constant(&s.o.val, s.o.dtyp ? s.o.dtyp : T_FPOINTER4);
      out("#%d", static_cast<int>((mirrors.vumax >> 16) & 0xff));
      return;
    default: CG_FAIL();
  }
}

bool keeps_data_bank(const block_side &s) { return s.bank == BANK_STACK || s.bank == BANK_NEAR; }

// The destination of a push: the reserved slot, whose address ends in A.
void reserve_push_slot(int64_t size) {
  // S points at the next free byte, so the slot starts at S+1, hence the ina. With S at $1FF0 and
  // size 6, S becomes $1FEA and A $1FEB.
  out("\ttsc\n\tsec\n\tsbc\t#%ld\n\ttcs\n\tina\n", static_cast<long>(size));
  // Counted at once, because the source may itself be addressed relative to S.
  cg.pushed += size;
}

void addresses_to_registers(const block_side &src, const block_side &dst, bool dst_in_a) {
  // load_low destroys A, so the slot address is saved before the source is computed.
  if (dst_in_a) out("\tsta\t%s\n", regemit[R30 + 1]);
  load_low(src);
  out("\tsta\t%s\n", regemit[R30]);
  if (!dst_in_a) {
    load_low(dst);
    out("\tsta\t%s\n", regemit[R30 + 1]);
  }
  // X and Y are loaded last, since computing either address may need Y.
  out("\tldx\t%s\n\tldy\t%s\n", regemit[R30], regemit[R30 + 1]);
}

void copy_with_mvn(const block_side &src, const block_side &dst, int64_t size, bool dst_in_a) {
  addresses_to_registers(src, dst, dst_in_a);
  out("\tlda\t#%ld\n", static_cast<long>(size - 1));
  bool bracket = !keeps_data_bank(dst);
  // mvn leaves the data bank register set to the destination bank. The byte pushed by phb is not
  // counted in cg.pushed, as nothing before plb is addressed relative to S.
  if (bracket) out("\tphb\n");
  out("\tmvn\t");
  bank_field(src);
  out(",");
  bank_field(dst);
  out("\n");
  if (bracket) out("\tplb\n");
}

void copy_with_runtime_banks(const block_side &src, const block_side &dst, int64_t size, bool dst_in_a) {
  if (dst_in_a) out("\tsta\t%s\n", regemit[R30 + 1]);
  out("\tpea\t#27392\n\tpea\t#84\n");
  // The bank and address loads below may read stack operands, so these four bytes must be counted
  // first.
  cg.pushed += 4;
  // Each bank is a single byte; a 16-bit store would also overwrite its neighbour in the pushed
  // block.
  set_a8();
  load_bank(src);
  out("\tsta\t3,s\n");
  load_bank(dst);
  out("\tsta\t2,s\n");
  set_a16();
  load_low(src);
  out("\tsta\t%s\n", regemit[R30]);
  if (!dst_in_a) {
    load_low(dst);
    out("\tsta\t%s\n", regemit[R30 + 1]);
  }
  out("\tldx\t%s\n\tldy\t%s\n", regemit[R30], regemit[R30 + 1]);
  out("\tlda\t#%ld\n", static_cast<long>(size - 1));
  out("\tjsl\t___fmvn\n");
  out("\tpla\n\tpla\n");
  cg.pushed -= 4;
}

void address_to_pair(const block_side &s, int pair_low, bool in_a) {
  if (!in_a) load_low(s);
  out("\tsta\t%s\n", regemit[pair_low]);
  set_a8();
  load_bank(s);
  out("\tsta\t%s+2\n", regemit[pair_low]);
  set_a16();
  // The 8-bit store wrote only the third byte; the mask clears the fourth, leaving a clean 32-bit
  // pointer.
  out("\tlda\t%s+2\n\tand\t#255\n\tsta\t%s+2\n", regemit[pair_low], regemit[pair_low]);
}

void copy_huge(const block_side &src, const block_side &dst, int64_t size, bool dst_in_a) {
  // For a push, A already holds the destination, so that pair is written before the source passes
  // through A.
  if (dst_in_a) {
    address_to_pair(dst, R30, true);
    address_to_pair(src, R28, false);
  } else {
    address_to_pair(src, R28, false);
    address_to_pair(dst, R30, false);
  }
  bool small = size < 65536;
  // Size 70000 gives Y = 4464, X = 1 and ___hcopy_even; size 65535 fits in Y alone and calls
  // ___hcopy_odd_s.
  out("\tldy\t#%ld\n", static_cast<long>(size & 0xffff));
  if (!small) out("\tldx\t#%ld\n", static_cast<long>(size >> 16));
  out("\tjsl\t___hcopy_%s%s\n", (size & 1) ? "odd" : "even", small ? "_s" : "");
}

}  // namespace

void gen_block_move(IC *p, const operand &src_op, const operand &dst_op, int64_t size) {
  (void)p;
  if (size <= 0) return;
  block_side src = classify(src_op), dst = classify(dst_op);
  // Must precede reserve_push_slot, which overwrites A.
  free_accumulator_pointer(src);
  free_accumulator_pointer(dst);
  bool push = !present(dst_op);
  if (push) reserve_push_slot(size);
  // Tested before the bank kinds, so a huge pointer takes this path even for a few bytes.
  bool huge = src.huge || dst.huge || size >= 65536;
  if (huge) copy_huge(src, dst, size, push);
  else if (src.bank == BANK_RUNTIME || dst.bank == BANK_RUNTIME) copy_with_runtime_banks(src, dst, size, push);
  else copy_with_mvn(src, dst, size, push);
  // The copies load Y directly, without load_y, so the recorded value no longer holds.
  forget_y();
}

}  // namespace m65816::cg
