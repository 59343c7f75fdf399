// append_ic and its simplifications, list copying, and the dump format.
#include "supp_fixture.h"

#include "supp/const.h"

namespace {

// extra adds flags such as OP_SCRATCH, DREFOBJ or VARADR to the kind of the operand; all other
// fields start at zero.
operand var_op(var_desc *v, int extra = 0) {
  operand o{};
  o.flags = OP_VAR | extra;
  o.v = v;
  return o;
}
// Register numbers are the internal ones: 8 appears in a dump as r0, 9 as r1 and 1 as a.
operand reg_op(int r, int extra = 0) {
  operand o{};
  o.flags = OP_REG | extra;
  o.reg = r;
  return o;
}
operand const_op(int64_t v, int typf) {
  operand o{};
  o.flags = OP_CONST;
  o.val = make_int_constant(v, typf);
  return o;
}

// The IC is not linked yet. It has to go to append_ic or, if it stays outside the list, be
// released with free_single_IC.
IC *make(int code, int typf, operand q1 = {}, operand q2 = {}, operand z = {}) {
  IC *p = new_IC();
  p->code = code;
  p->typf = typf;
  p->q1 = q1;
  p->q2 = q2;
  p->z = z;
  return p;
}
// For branches and labels typf is the label number, not a type: add(IC_BEQ, 5) is a jump to label
// 5.
void add(int code, int typf, operand q1 = {}, operand q2 = {}, operand z = {}) { append_ic(make(code, typf, q1, q2, z)); }

std::vector<int> codes() {
  std::vector<int> c;
  for (IC *p = first_ic; p; p = p->next) c.push_back(p->code);
  return c;
}

// Log of the registers given to the release hook, in call order. It is global because the hook is
// a plain function pointer, so SetUp has to empty it for each test.
std::vector<int> released;
void note_release(int r) { released.push_back(r); }

}  // namespace

// Lets the tests see append_ic's side effects: the hook records register releases, and x and y are
// fresh variables whose flags and usage start at zero. The offset 12 of y is what the dump shows
// as L12.
class Ic : public Supp {
 protected:
  void SetUp() override {
    Supp::SetUp();
    released.clear();
    release_scratch_register = note_release;
    x = P.var("x", SC_AUTO, P.scalar(T_INT));
    y = P.var("y", SC_STATIC, P.scalar(T_INT));
    y->offset = 12;
  }
  var_desc *x, *y;
};

// Signed division and modulo keep their codes because a shift or mask differs for negative values:
// -1 / 8 is 0 but an arithmetic shift gives -1, and -1 % 8 is -1 but -1 & 7 is 7. Unsigned
// operands have no such case. A multiplication by 1 becomes a shift by 0.
TEST_F(Ic, StrengthReductionOfPowersOfTwo) {
  struct reduction_case {
    int code, typf;
    int64_t constant;
    int new_code;
    int64_t new_constant;
  };
  const reduction_case cases[] = {
    {IC_MUL, T_INT, 8, IC_LSL, 3},
    {IC_MUL, T_INT | Q_UNSIGNED, 8, IC_LSL, 3},
    {IC_MUL, T_LONG, 1, IC_LSL, 0},
    {IC_MUL, T_INT, 6, IC_MUL, 6},
    {IC_MUL, T_INT, -8, IC_MUL, -8},
    {IC_DIV, T_INT, 8, IC_DIV, 8},
    {IC_DIV, T_INT | Q_UNSIGNED, 8, IC_LSR, 3},
    {IC_MOD, T_INT, 8, IC_MOD, 8},
    {IC_MOD, T_INT | Q_UNSIGNED, 8, IC_AND, 7},
    {IC_MUL, T_LLONG, int64_t(1) << 32, IC_MUL, int64_t(1) << 32},  // beyond the width of long
  };
  for (const reduction_case &c : cases) {
    add(c.code, c.typf, var_op(x), const_op(c.constant, c.typf), var_op(y));
    ASSERT_NE(last_ic, nullptr);
    EXPECT_EQ(last_ic->code, c.new_code) << c.code << " by " << c.constant;
    // load_constant brings the constant, whatever its type, into mirrors.vmax, so one comparison
    // serves all rows.
    load_constant(&last_ic->q2.val, c.typf);
    EXPECT_EQ(mirrors.vmax, c.new_constant);
    if (c.new_code != c.code) {
      EXPECT_EQ(last_ic->typf2, c.typf);
    }
  }
}

// A branch to the label right behind it goes to the same place whether taken or not. Once it is
// gone nobody reads the result of the test, so that goes too. debug_mask turns on the messages
// compared here.
TEST_F(Ic, BranchToTheNextLabelDisappearsWithItsTest) {
  debug_mask = 1;
  add(IC_TEST, T_INT, var_op(x));
  add(IC_BEQ, 5);
  testing::internal::CaptureStdout();
  gen_label(5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "beq l5 deleted\npreceding test removed\n");
  EXPECT_EQ(codes(), std::vector<int>{IC_LABEL});
}

// Reading a volatile operand is itself an effect, so only the branch goes and the compare stays.
// The FREEREG between them is kept as well.
TEST_F(Ic, TestOfAVolatileOperandStays) {
  var_desc *v = P.var("v", SC_STATIC, P.scalar(T_INT | Q_VOLATILE));
  add(IC_COMPARE, T_INT, var_op(v), const_op(1, T_INT));
  add(IC_FREEREG, 0, reg_op(8));
  add(IC_BNE, 5);
  gen_label(5);
  EXPECT_EQ(codes(), (std::vector<int>{IC_COMPARE, IC_FREEREG, IC_LABEL}));
}

TEST_F(Ic, SeveralBranchesBeforeTheLabelGoOverOtherLabels) {
  add(IC_TEST, T_INT, var_op(x));
  add(IC_BNE, 7);
  add(IC_BRA, 7);
  gen_label(6);
  // Label 6 lies between the branches and their target. The search passes over it, removes the
  // BRA, then the BNE that now stands last, and finally the unused test.
  gen_label(7);
  EXPECT_EQ(codes(), (std::vector<int>{IC_LABEL, IC_LABEL}));
}

// Jumping over a jump becomes one branch with the opposite condition: bne 1; bra 2; label 1 turns
// into beq 2; label 1. The test stays because the new branch still needs it.
TEST_F(Ic, ConditionalBranchOverABraIsInverted) {
  debug_mask = 1;
  add(IC_TEST, T_INT, var_op(x));
  add(IC_BNE, 1);
  add(IC_BRA, 2);
  testing::internal::CaptureStdout();
  gen_label(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bne l1;bra l2; substituted\n");
  EXPECT_EQ(codes(), (std::vector<int>{IC_TEST, IC_BEQ, IC_LABEL}));
  // The inverted branch must take over the target of the removed BRA, not keep its own.
  EXPECT_EQ(last_ic->prev->typf, 2);
}

TEST_F(Ic, CodeAfterBraIsUnreachable) {
  debug_mask = 1;
  add(IC_BRA, 3);
  testing::internal::CaptureStdout();
  add(IC_MOVE, T_INT, const_op(1, T_INT), {}, var_op(x));
  // The FREEREG is kept even behind a BRA, unlike the move: only real code is dropped as
  // unreachable.
  add(IC_FREEREG, 0, reg_op(8));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unreachable Statement deleted\n");
  EXPECT_EQ(codes(), (std::vector<int>{IC_BRA, IC_FREEREG}));
  keep_unreachable_code = true;
  add(IC_MOVE, T_INT, const_op(1, T_INT), {}, var_op(x));
  EXPECT_EQ(last_ic->code, IC_MOVE);
}

TEST_F(Ic, MoveOfAScratchResultIsCombined) {
  // The scratch flag says that the value is not needed after the move. That allows the ADD to
  // write straight to y, after which register 8 holds nothing and is released.
  operand r = reg_op(8, OP_SCRATCH);
  add(IC_ADD, T_INT, var_op(x), const_op(1, T_INT), r);
  add(IC_MOVE, T_INT, r, {}, var_op(y));
  EXPECT_EQ(codes(), std::vector<int>{IC_ADD});
  EXPECT_EQ(last_ic->z.v, y);
  EXPECT_EQ(released, std::vector<int>{8});
  // Into the same register: nothing is released.
  add(IC_SUB, T_INT, var_op(x), const_op(1, T_INT), r);
  // Here the register is also the final target and still holds the value, so the log must keep its
  // single entry from the first pair.
  add(IC_MOVE, T_INT, r, {}, reg_op(8));
  EXPECT_EQ(released, std::vector<int>{8});
  // A scratch temporary variable.
  var_desc *t = P.var("", SC_AUTO, P.scalar(T_INT));
  add(IC_ADD, T_INT, var_op(x), const_op(2, T_INT), var_op(t, OP_SCRATCH));
  add(IC_MOVE, T_INT, var_op(t, OP_SCRATCH), {}, var_op(y));
  EXPECT_EQ(codes(), (std::vector<int>{IC_ADD, IC_SUB, IC_ADD}));
  EXPECT_EQ(last_ic->z.v, y);
  // A dereferenced scratch register is no result to combine.
  add(IC_ADD, T_INT, var_op(x), const_op(2, T_INT), reg_op(9, OP_SCRATCH | DREFOBJ));
  // With DREFOBJ the ADD stores to the memory r9 points to, so the register does not hold the sum
  // and the move has to stay as a separate copy.
  add(IC_MOVE, T_INT, reg_op(9, OP_SCRATCH | DREFOBJ), {}, var_op(y));
  EXPECT_EQ(last_ic->code, IC_MOVE);
}

TEST_F(Ic, ConsumedScratchRegistersAreReleased) {
  // Register 8 is consumed but also receives the result, so releasing it would free a live value;
  // only 9 is given back.
  add(IC_ADD, T_INT, reg_op(8, OP_SCRATCH), reg_op(9, OP_SCRATCH), reg_op(8, OP_SCRATCH));
  EXPECT_EQ(released, std::vector<int>{9});
  released.clear();
  // One register used as both operands must be released once, not twice.
  add(IC_ADD, T_INT, reg_op(10, OP_SCRATCH), reg_op(10, OP_SCRATCH), var_op(x));
  EXPECT_EQ(released, std::vector<int>{10});
}

TEST_F(Ic, AppendingNormalizesAndAccountsUsage) {
  current_line = 42;
  current_weight = 10;
  // A branch has no operands, so append_ic clears the one given here. This has to happen before
  // the accounting, otherwise x would be marked as used.
  IC *b = make(IC_BNE, 4, var_op(x));
  append_ic(b);
  EXPECT_EQ(b->q1.flags, 0);
  EXPECT_EQ(b->line, 42);
  EXPECT_EQ(x->flags, 0u);
  add(IC_ALLOCREG, T_INT, reg_op(8));
  EXPECT_EQ(last_ic->typf, 0);
  // Taking the address counts as a use of x and as an assignment to y. The weight 10 is added once
  // for x, which also shows that the branch above added nothing.
  add(IC_ADDRESS, T_INT, var_op(x), {}, var_op(y));
  EXPECT_EQ(x->flags, uint64_t(V_USED | V_ADDRESS_TAKEN));
  EXPECT_EQ(y->flags, uint64_t(V_ASSIGNED));
  EXPECT_EQ(x->usage, 10);
  // A store through y reads the pointer held in y, so y gains V_USED although it stands in the
  // target operand.
  add(IC_MOVE, T_INT, const_op(1, T_INT), {}, var_op(y, DREFOBJ));
  EXPECT_EQ(y->flags, uint64_t(V_ASSIGNED | V_USED));
  EXPECT_FALSE(function_uses_float);
  add(IC_CONVERT, T_INT, var_op(x), {}, var_op(y));
  last_ic->typf2 = T_FLOAT;  // the flag is only set while appending
  EXPECT_FALSE(function_uses_float);
  IC *c = make(IC_CONVERT, T_INT, var_op(x), {}, var_op(y));
  // Set before appending, the source type of the conversion counts, even though typf itself is an
  // integer type.
  c->typf2 = T_DOUBLE;
  append_ic(c);
  EXPECT_TRUE(function_uses_float);
}

// Suppression covers the variable accounting as well as the list: x keeps its flags clear.
TEST_F(Ic, NothingIsAppendedWhileSuppressed) {
  ic_suppressed = true;
  add(IC_MOVE, T_INT, const_op(1, T_INT), {}, var_op(x));
  gen_label(3);
  EXPECT_EQ(first_ic, nullptr);
  EXPECT_EQ(x->flags, 0u);
}

TEST_F(Ic, OperandWithoutVariableIsAnInternalError) {
  operand bad{};
  bad.flags = OP_VAR;
  // The exit happens in the child process of the death test, so the list of this process is not
  // touched.
  EXPECT_EXIT(add(IC_MOVE, T_INT, bad, {}, var_op(x)), ::testing::ExitedWithCode(1), "internal error");
}

TEST_F(Ic, RemovedBranchTurnsItsStackRestoreIntoNops) {
  var_desc *save = P.var("", SC_AUTO, P.scalar(T_NPOINTER));
  add(IC_MOVE, T_NPOINTER, var_op(save), {}, reg_op(1));
  IC *restore_first = last_ic;
  add(IC_CALL, T_INT, var_op(y), {}, {});
  IC *restore_end = last_ic;
  add(IC_BRA, 9);
  // The range is tied to the BRA, which is last_ic at this moment, and has to be recorded before
  // the label removes that branch. Both ends belong to the range: the move and the call each
  // become a NOP, with their operands cleared.
  record_stack_restore_range(1, last_ic, restore_first, restore_end);
  gen_label(9);
  EXPECT_EQ(codes(), (std::vector<int>{IC_NOP, IC_NOP, IC_LABEL}));
  EXPECT_EQ(first_ic->q1.flags, 0);
  clear_stack_restore_ranges(1);
}

// A call points to the ICs that push its arguments. In a copied list these pointers must lead to
// the copied pushes, and the array must be the copy's own; otherwise the copy would depend on ICs
// of the original list. The copy field of each original IC names its counterpart.
TEST_F(Ic, CopyRelinksCallArguments) {
  add(IC_PUSH, T_INT, var_op(x), const_op(2, T_INT));
  IC *push = last_ic;
  IC *call = make(IC_CALL, T_INT, var_op(y));
  call->arg_cnt = 1;
  call->arg_list = static_cast<IC **>(mymalloc(sizeof(IC *)));
  call->arg_list[0] = push;
  append_ic(call);
  IC *copy = clone_ic_list(first_ic);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->next, nullptr);
  EXPECT_EQ(push->copy, copy);
  EXPECT_EQ(copy->next->arg_list[0], copy);
  EXPECT_NE(copy->next->arg_list, call->arg_list);
  free_IC(copy);
  // An operand that already has an addressing mode cannot be cloned and ends the run.
  push->q1.am = reinterpret_cast<addressing_mode *>(mymalloc(8));
  EXPECT_EXIT(clone_ic_list(first_ic), ::testing::ExitedWithCode(1), "internal error");
}

TEST_F(Ic, DumpFormat) {
  var_desc *e = P.var("ext", SC_EXTERN, P.scalar(T_INT));
  var_desc *anon = P.var("", SC_AUTO, P.scalar(T_LONG));
  anon->alt_name = const_cast<char *>("tmp");
  anon->offset = 6;
  x->offset = 2;
  x->reg = 9;
  var_desc *f = P.var("f", SC_EXTERN, P.scalar(T_FUNCTION));

  struct dump_case {
    IC *ic;
    const char *text;
  };
  IC *label = make(IC_LABEL, 7);
  // The same mark prints differently by code: on a label it names a loop head, on a branch the
  // jump to the loop's test.
  label->marks = IC_LOOP_MARK;
  IC *bra = make(IC_BRA, 7);
  bra->marks = IC_LOOP_MARK | EFF_IC;
  IC *move = make(IC_MOVE, T_INT | Q_UNSIGNED | Q_VOLATILE, var_op(y), {}, var_op(e));
  // A move keeps its size in q2.val.vmax and its alignment in typf2. The meaning of typf2 depends
  // on the code: below it is the source type of a conversion, the type of a shift count and the
  // pointer type of an address.
  move->q2.val.vmax = 2;
  move->typf2 = 1;
  IC *conv = make(IC_CONVERT, T_LONG, var_op(x), {}, var_op(anon, OP_SCRATCH));
  conv->typf2 = T_CHAR | Q_UNSIGNED;
  IC *shift = make(IC_LSL, T_LONG, var_op(anon), const_op(3, T_INT), var_op(anon));
  shift->typf2 = T_INT;
  IC *call = make(IC_CALL, 0, var_op(f));
  IC *call2 = make(IC_CALL, 0, reg_op(8, DREFOBJ));
  call2->q1.dtyp = T_FUNCTION | Q_CONST;
  // The known targets of an indirect call are printed after the arrow; a call without such a list
  // prints (unknown).
  varlist target{f, 0};
  call2->call_cnt = 1;
  call2->call_list = &target;
  IC *addr = make(IC_ADDRESS, T_NPOINTER, var_op(y, VARADR), {}, reg_op(8));
  addr->typf2 = T_NPOINTER;
  IC *save = make(IC_SAVEREGS, 0, reg_op(1));
  IC *vec = make(IC_ADD, vector_code(T_INT, 4), var_op(y), var_op(y), var_op(y));
  const dump_case cases[] = {
    {label, "L7 (while-loop)\n"},
    {bra, "\tbra L7 (to-loop-test) (eff_ic)\n"},
    {move, "\tmove volatile unsigned int 0+L12(y)->0+_ext(ext) size=2 align=1\n"},
    {conv, "\tconvert long 0+2(FP)(x):r1->0+6(FP)(tmp)[S] from unsigned char\n"},
    {shift, "\tlsl long 0+6(FP)(tmp),#I3->0+6(FP)(tmp) shift-type int\n"},
    {call, "\tcall strange 0+_f(f) size=0 =>(unknown)\n"},
    {call2, "\tcall strange ([const function]r0) size=0 => f\n"},
    {addr, "\taddress-of near-pointer #0+L12(y)->r0 ptype=near-pointer\n"},
    {save, "\tsave-regs strange a except a\n"},
    {vec, "\tadd int4 0+L12(y),0+L12(y)->0+L12(y)\n"},
  };
  for (const dump_case &c : cases) EXPECT_EQ(capture([&](FILE *out) { print_IC(out, c.ic); }), c.text);
  // The list is a local variable, so it must be detached before the IC is freed.
  call2->call_list = nullptr;
  for (const dump_case &c : cases) free_single_IC(c.ic);
}

TEST_F(Ic, DumpRejectsBadCodesAndBrokenLinks) {
  IC *p = make(IC_BITFIELD, 0);
  EXPECT_EXIT(print_IC(stdout, p), ::testing::ExitedWithCode(1), "internal error");
  p->code = IC_NOP;
  IC *q = make(IC_NOP, 0);
  // The dump checks that each successor points back. The ICs are freed one by one afterwards
  // because they do not form a proper list.
  p->next = q;  // q->prev does not point back
  EXPECT_EXIT(print_IC(stdout, p), ::testing::ExitedWithCode(1), "internal error");
  free_single_IC(p);
  free_single_IC(q);
}

TEST_F(Ic, OperandSwapAvoidsTargetOverlap) {
  // q2 and the target are both register 8. Code that first moves q1 into the target would
  // overwrite q2; after the swap q1 is already in place.
  IC *p = make(IC_ADD, T_INT, reg_op(9), reg_op(8), reg_op(8));
  EXPECT_EQ(swap_overlapping_operands(p, nullptr), 1);
  EXPECT_EQ(p->q1.reg, 8);
  EXPECT_EQ(p->q2.reg, 9);
  // A subtraction is not commutative, so it is refused and the operands stay as they are.
  p->code = IC_SUB;
  p->q1.reg = 9;
  p->q2.reg = 8;
  EXPECT_EQ(swap_overlapping_operands(p, nullptr), 0);
  p->code = IC_ADDI2P;
  EXPECT_EQ(swap_overlapping_operands(p, nullptr), 0);
  // For ADDI2P the operands have different roles, integer and pointer, so the swap needs the
  // consent of the callback; without one it is refused.
  EXPECT_EQ(swap_overlapping_operands(p, [](int, int) { return 1; }), 1);
  free_single_IC(p);
}
