// "test" and "compare" together with the conditional branch that follows:
// equality, signed and unsigned order at 8, 16 and 32 bits, values in X,
// and the flag results of the msfp4 float comparison.
#include <algorithm>

#include "machines/65816/codegen.h"

namespace m65816::cg {

namespace {

// Turns a test or compare and the branch after it into one instruction sequence.
// gen_compare_branch puts the condition in a branch_plan, moves a constant to the right-hand side,
// pushes A if it is live, and picks a helper by type, width and condition. The helpers set the
// flags and leave through conditional_branch, which reads acc_saved_on_stack to decide whether the
// taken path must first pull A. That flag therefore has to be settled before a helper runs and
// cleared once the fall-through path has its own pla.
struct branch_plan {
  int code;   // IC_BEQ .. IC_BGT
  int label;
  bool is_unsigned;
};

bool acc_saved_on_stack = false;

operand zero_operand() {
  operand o{};
  o.flags = OP_CONST;
  return o;
}

void set_width(int width) {
  if (width == 1) set_a8();
  else set_a16();
}

// Branches on the result of a subtraction whose N and V flags stand for the
// signed order: the overflow correction, then bmi or bpl.
void signed_branch(bool negative, int label, bool byte_wide) {
  // Without overflow N is already the true sign; with overflow it is inverted, so eor flips it.
  // For -32768 - 1 the 16-bit result is 32767 with V set, and flipping the top bit gives 65535,
  // which is negative as it should be.
  int l = new_code_label();
  branch_to("bvc", l);
  out(byte_wide ? "\teor\t#128\n" : "\teor\t#32768\n");
  emit_label(l);
  set_a16();
  conditional_branch(negative ? "bmi" : "bpl", label);
}

void unsigned_branch(int code, int label) {
  // Both paths must continue with a 16-bit A. Changing the width leaves C and Z from the
  // comparison intact.
  set_a16();
  switch (code) {
    case IC_BLT: conditional_branch("bcc", label); return;
    case IC_BGE: conditional_branch("bcs", label); return;
    case IC_BLE:
      conditional_branch("bcc", label);
      conditional_branch("beq", label);
      return;
    default: {
      // Carry set means greater or equal, so equality has to be sent past the bcs first. The skip
      // goes to a local label on the fall-through path and so must not pull A.
      int skip = new_code_label();
      out(";\n");
      branch_to("beq", skip);
      conditional_branch("bcs", label);
      emit_label(skip);
      return;
    }
  }
}

void compare_x(const operand &q2, int typf, const branch_plan &b) {
  // cpx does not set V, which is why the caller sends signed order comparisons elsewhere.
  emit_op("cpx", q2, typf, 0);
  if (b.code == IC_BEQ || b.code == IC_BNE) {
    conditional_branch(b.code == IC_BEQ ? "beq" : "bne", b.label);
    return;
  }
  unsigned_branch(b.code, b.label);
}

void compare_word(const operand &q1, const operand &q2, int typf, int width, const branch_plan &b) {
  set_width(width);
  bool equality = b.code == IC_BEQ || b.code == IC_BNE;
  if (!a_holds(q1, 0)) load_a(q1, typf, 0);
  if (equality || b.is_unsigned) {
    emit_op("cmp", q2, typf, 0);
    if (equality) {
      set_a16();
      conditional_branch(b.code == IC_BEQ ? "beq" : "bne", b.label);
    } else {
      unsigned_branch(b.code, b.label);
    }
    return;
  }
  bool less_side = b.code == IC_BLT || b.code == IC_BGE;
  // With sec the result is q1 - q2, negative for q1 < q2. With clc it is q1 - q2 - 1, negative for
  // q1 <= q2. For 5 and 5 these give 0 and -1, so BLT falls through and BLE is taken, with a
  // single sign test in either case.
  out(less_side ? "\tsec\n" : "\tclc\n");
  emit_op("sbc", q2, typf, 0);
  signed_branch(b.code == IC_BLT || b.code == IC_BLE, b.label, width == 1);
}

void compare_long_equal(const operand &q1, const operand &q2, int typf, int size, const branch_plan &b) {
  value_part parts[4];
  int n = value_parts(size, parts);
  bool zero = is_const(q2) && q2.val.vumax == 0 && !is_floating(code_of(typf));
  // A 4-byte value is zero exactly when the OR of its two words is zero, so one branch is enough.
  // X cannot be an operand of ora and goes through r28.
  if (zero && size == 4) {
    load_a(q1, typf, 0);
    if (reg_is(q1, R_AX)) {
      out("\tstx\t%s\n\tora\t%s\n", regemit[R28], regemit[R28]);
    } else {
      emit_op("ora", q1, typf, 2);
    }
    conditional_branch(b.code == IC_BEQ ? "beq" : "bne", b.label);
    return;
  }
  // For BEQ a differing part proves the branch is not taken, so it jumps to a local label behind
  // the sequence. For BNE the same difference takes the real branch at once. The last part decides
  // when all earlier ones matched.
  int differ = b.code == IC_BEQ ? new_code_label() : b.label;
  for (int i = 0; i < n; i++) {
    set_width(parts[i].width);
    load_a(q1, typf, parts[i].byte);
    emit_op("cmp", q2, typf, parts[i].byte);
    set_a16();
    bool last = i == n - 1;
    if (!last) {
      if (b.code == IC_BEQ) branch_to("bne", differ);
      else conditional_branch("bne", b.label);
    } else {
      conditional_branch(b.code == IC_BEQ ? "beq" : "bne", b.label);
    }
  }
  if (b.code == IC_BEQ) emit_label(differ);
}

void compare_long_order(operand q1, operand q2, int typf, int size, const branch_plan &b) {
  int code = b.code;
  // After the chained subtraction Z describes just the upper part, so conditions that include or
  // exclude equality cannot be read directly. Exchanging the operands leaves BLT and BGE: 0x10002
  // <= 0x10001 becomes 0x10001 >= 0x10002, where the low words borrow, the high words give -1, and
  // the branch is not taken.
  if (code == IC_BLE || code == IC_BGT) {
    std::swap(q1, q2);
    code = code == IC_BLE ? IC_BGE : IC_BLT;
  }
  // Must come before q1 is loaded, because that load overwrites A.
  stash_accumulator_operand(q2);
  if (reg_is(q1, R_AX)) {
    out("\tstx\t%s\n", regemit[R30]);
    load_a(q1, typf, 0);
    emit_op("cmp", q2, typf, 0);
    if (size == 3) set_a8();
    // lda changes N and Z but not C, so the borrow of the low word reaches the sbc below.
    out("\tlda\t%s\n", regemit[R30]);
  } else {
    load_a(q1, typf, 0);
    emit_op("cmp", q2, typf, 0);
    if (size == 3) set_a8();  // the bank byte of a 3-byte pointer
    load_a(q1, typf, 2);
  }
  emit_op("sbc", q2, typf, 2);
  if (b.is_unsigned) unsigned_branch(code, b.label);
  else signed_branch(code == IC_BLT, b.label, false);
}

// The word (or byte) of a constant's bits that a part of a value covers.
uint64_t part_of(uint64_t bits, const value_part &part) {
  return (bits >> (8 * part.byte)) & (part.width == 1 ? 0xffu : 0xffffu);
}

int nonzero_words(uint64_t bits, int size) {
  value_part parts[4];
  int n = value_parts(size, parts), count = 0;
  for (int i = 0; i < n; i++) count += part_of(bits, parts[i]) != 0;
  return count;
}

void flag_branches(const branch_plan &b) {
  switch (b.code) {
    case IC_BLT: conditional_branch("bmi", b.label); return;
    case IC_BLE:
      conditional_branch("bmi", b.label);
      conditional_branch("beq", b.label);
      return;
    case IC_BGE: conditional_branch("bpl", b.label); return;
    case IC_BGT: {
      int skip = new_code_label();
      // Greater is read as neither equal nor negative, so equality is filtered out before bpl.
      branch_to("beq", skip);
      conditional_branch("bpl", b.label);
      emit_label(skip);
      return;
    }
    case IC_BEQ: conditional_branch("beq", b.label); return;
    default: conditional_branch("bne", b.label); return;
  }
}

}  // namespace

// Registers borrowed for the comparison come back off the stack on the taken
// path too, in a stub (pulling them on the way would change the flags).
void conditional_branch(const char *mn, int label) {
  std::vector<int> pulls = pushed_for_ic();
  if (!acc_saved_on_stack && pulls.empty()) {
    branch_to(mn, label);
    return;
  }
  restore_stub s{new_code_label(), label, 0, acc_saved_on_stack ? SAVE_STACK : SAVE_NONE, 0, pulls};
  cg.stubs.push_back(s);
  long_branch(mn, s.label);
}

void gen_compare_branch(IC *p, IC *branch) {
  branch_plan b{branch->code, branch->typf, is_unsigned(p->typf) || is_pointer(code_of(p->typf))};
  operand q1 = p->q1, q2 = p->code == IC_TEST ? zero_operand() : p->q2;
  int typf = p->typf;
  int size = op_size(typf);
  if (p->code == IC_COMPARE && (is_const(q1) || is_address(q1)) && !is_const(q2)) {
    std::swap(q1, q2);
    b.code = swapped_branch_code(b.code);
  }
  acc_saved_on_stack = false;
  if (acc_live()) {
    out("\tpha\n");
    cg.pushed += 2;
    acc_saved_on_stack = true;
  }
  if (ieee_float(typf)) {
    gen_ieee_compare(p, branch);
  } else if (flags_from_float_compare()) {
    flag_branches(b);
  } else if (reg_is(q1, R_X) && size == 2 && (is_const(q2) || direct_operand(q2)) &&
             (b.is_unsigned || b.code == IC_BEQ || b.code == IC_BNE)) {
    compare_x(q2, typf, b);
  } else if (size <= 2) {
    stash_accumulator_operand(q2);
    compare_word(q1, q2, typf, size, b);
  } else if (b.code == IC_BEQ || b.code == IC_BNE) {
    stash_accumulator_operand(q2);
    compare_long_equal(q1, q2, typf, size, b);
  } else if (size == 4 || size == 3) {
    compare_long_order(q1, q2, typf, size, b);
  } else {
    CG_FAIL();
  }
  if (acc_saved_on_stack) {
    out("\tpla\n");
    cg.pushed -= 2;
    acc_saved_on_stack = false;
  }
}

// An "and" of a long or long long with a constant whose result only the test
// behind it reads (the register is released before the branch): the result
// is nonzero exactly when some word the constant keeps is nonzero in the
// other operand, so only those words are loaded, masked and branched on, and
// the result is never stored. Returns the test, or nullptr.
IC *masked_test_of(IC *p) {
  int typf = p->typf;
  if (p->code != IC_AND || !is_const(p->q2) || is_const(p->q1) || !is_plain_reg(p->z)) return nullptr;
  if (code_of(typf) != T_LONG && code_of(typf) != T_LLONG) return nullptr;
  if ((typf & Q_VOLATILE) || operand_is_volatile(&p->q1)) return nullptr;
  load_constant(&p->q2.val, typf);
  if (nonzero_words(mirrors.vumax, op_size(typf)) == 0) return nullptr;
  int reg = p->z.reg;
  IC *test = p->next;
  for (; test && (test->code == IC_FREEREG || test->code == IC_ALLOCREG); test = test->next)
    if (test->q1.reg == reg) return nullptr;
  if (!test || test->code != IC_TEST || test->typf != typf || !same_location(test->q1, p->z)) return nullptr;
  bool released = false;
  IC *n = test->next;
  for (; n && (n->code == IC_FREEREG || n->code == IC_ALLOCREG); n = n->next)
    if (n->code == IC_FREEREG && n->q1.reg == reg) released = true;
  if (!released || !n || (n->code != IC_BEQ && n->code != IC_BNE)) return nullptr;
  return test;
}

void gen_masked_test_branch(IC *p, IC *branch) {
  int typf = p->typf;
  load_constant(&p->q2.val, typf);
  uint64_t bits = mirrors.vumax;
  value_part parts[4];
  int n = value_parts(op_size(typf), parts);
  int last = -1, first = n;
  for (int i = 0; i < n; i++)
    if (part_of(bits, parts[i]) != 0) last = i, first = std::min(first, i);
  acc_saved_on_stack = false;
  if (acc_live()) {
    out("\tpha\n");
    cg.pushed += 2;
    acc_saved_on_stack = true;
  }
  // Equality needs every kept word zero: a nonzero one skips past the branch.
  bool equal = branch->code == IC_BEQ;
  bool skips = equal && first < last;
  int differ = skips ? new_code_label() : branch->typf;
  for (int i = 0; i <= last; i++) {
    uint64_t word = part_of(bits, parts[i]);
    if (word == 0) continue;
    set_width(parts[i].width);
    load_a(p->q1, typf, parts[i].byte);
    if (word != (parts[i].width == 1 ? 0xffu : 0xffffu)) emit_op("and", p->q2, typf, parts[i].byte);
    set_a16();
    if (i < last && equal) branch_to("bne", differ);
    else if (i < last) conditional_branch("bne", branch->typf);
    else conditional_branch(equal ? "beq" : "bne", branch->typf);
  }
  if (skips) emit_label(differ);
  if (acc_saved_on_stack) {
    out("\tpla\n");
    cg.pushed -= 2;
    acc_saved_on_stack = false;
  }
}

// Without a branch only the accesses of a test or compare matter (a volatile
// object must still be read): each operand in memory is loaded and dropped,
// between barriers so that the peephole pass keeps the unused load.
void gen_unconsumed_compare(IC *p) {
  value_part parts[4];
  int n = value_parts(op_size(p->typf), parts);
  for (const operand *o : {&p->q1, &p->q2}) {
    if (p->code == IC_TEST && o == &p->q2) break;
    if (!present(*o) || is_const(*o) || is_plain_reg(*o) || is_address(*o)) continue;
    out("; volatile barrier\n");
    for (int i = 0; i < n; i++) {
      set_width(parts[i].width);
      load_a(*o, p->typf, parts[i].byte);
      out("; volatile barrier\n");
    }
    set_a16();
  }
}

}  // namespace m65816::cg
