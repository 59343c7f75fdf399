// Scratch registers: choice, allocation and release with their ICs, pairs,
// reviving, and scratch operands with and without the optimizer.
#include "calls_fixture.h"

// Nothing is released between the requests: a is busy when r0 is chosen. Raising r5 to 1 then lets
// it win over free registers with lower numbers, and each request leaves one IC_ALLOCREG.
TEST_F(Calls, EqualPrioritiesTakeTheLowestNumber) {
  EXPECT_EQ(get_scratch_register(T_INT, 0), reg("a"));
  EXPECT_EQ(get_scratch_register(T_INT, 0), reg("r0"));
  scratch.priority[reg("r5")] = 1;
  EXPECT_EQ(get_scratch_register(T_INT, 0), reg("r5"));
  EXPECT_EQ(count_of(IC_ALLOCREG), 3);
  EXPECT_EQ(scratch.use_count[reg("a")], 1);
}

TEST_F(Calls, PairNeedsBothHalvesFree) {
  allocate_register(reg("r0"));
  // a/x is offered only to the optimizer; r0/r1 has a busy half.
  EXPECT_EQ(get_scratch_register(T_LONG, 0), reg("r2/r3"));
  // Taking a pair marks both halves as well, so a later request for a single register cannot be
  // given one of them.
  EXPECT_TRUE(register_is_allocated(reg("r2")));
  EXPECT_TRUE(register_is_allocated(reg("r3")));
}

TEST_F(Calls, NoFreeRegisterGivesZero) {
  // The loop starts at 1 because 0 is no register: it is the value get_scratch_register returns on
  // failure.
  for (int r = 1; r <= MAXR; r++) scratch.state[r] = REG_SCRATCH;
  debug_mask = DEBUG_SCRATCH_FAIL;
  testing::internal::CaptureStdout();
  EXPECT_EQ(get_scratch_register(T_INT, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't allocate register for type 3\n");
  debug_mask = 0;
  // When no register is free, new_scratch falls back to a temporary variable, recognizable by its
  // empty identifier. The operand still carries OP_SCRATCH.
  operand o = new_scratch(T_INT, nullptr);
  EXPECT_EQ(o.flags, OP_VAR | OP_SCRATCH);
  EXPECT_EQ(o.v->identifier[0], '\0');
}

TEST_F(Calls, ReleasingAPairKeepsAMarkedHalf) {
  int pair = reg("r0/r1"), r0 = reg("r0"), r1 = reg("r1");
  allocate_register(pair);
  // The mark is added to the allocated state and protects r0 from one release. Releasing the pair
  // then emits IC_FREEREG for r1 alone and leaves r0 as plain REG_SCRATCH, with the mark used up.
  scratch.state[r0] |= REG_KEEP;
  debug_mask = DEBUG_SCRATCH;
  testing::internal::CaptureStdout();
  free_register(pair);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "freed r0/r1\nkeep r0\n");
  EXPECT_EQ(last_ic->code, IC_FREEREG);
  EXPECT_EQ(last_ic->q1.reg, r1);
  EXPECT_EQ(scratch.state[r0], REG_SCRATCH);
  EXPECT_EQ(scratch.state[r1], REG_FREE);
  EXPECT_EQ(scratch.state[pair], REG_FREE);
}

TEST_F(Calls, ReleasingAHalfFreesThePair) {
  int pair = reg("r0/r1");
  allocate_register(pair);
  free_register(reg("r0"));
  EXPECT_EQ(scratch.state[pair], REG_FREE);
  EXPECT_EQ(scratch.state[reg("r1")], REG_SCRATCH);
  // The pair's own state is free again, yet register_is_free must still refuse it, because r1 is
  // in use.
  EXPECT_FALSE(register_is_free(pair));
}

TEST_F(Calls, ReleasingAFreeRegisterIsAnInternalError) {
  // The exit is run in a child process, so the register state of this one is not affected.
  EXPECT_EXIT(free_register(reg("r0")), testing::ExitedWithCode(1), "internal error");
}

TEST_F(Calls, ConsumedScratchRegisterIsReleasedByAppend) {
  int a = get_scratch_register(T_INT, 0);
  append_reg_op(IC_MOVE, T_INT, a);
  var_desc *x = local("x", ty(T_INT));
  IC *p = new_IC();
  p->code = IC_ADD;
  p->typf = T_INT;
  // OP_SCRATCH on the operand says that this IC is the last use of the register. append_ic
  // therefore adds an IC_FREEREG behind the addition, and last_ic is that one and not p.
  p->q1.flags = OP_REG | OP_SCRATCH;
  p->q1.reg = a;
  p->q2.flags = OP_CONST;
  p->q2.val = make_int_constant(1, T_INT);
  p->z.flags = OP_VAR;
  p->z.v = x;
  append_ic(p);
  EXPECT_EQ(last_ic->code, IC_FREEREG);
  EXPECT_FALSE(register_is_allocated(a));
}

TEST_F(Calls, RevivedRegisterIsKeptAcrossLaterCalls) {
  global("g", function(ty(T_VOID), {}));
  int a = get_scratch_register(T_INT, 0);
  append_reg_op(IC_MOVE, T_INT, a);
  free_register(a);
  lower(call(id("g"), {}));
  // Reviving undoes the earlier release: its IC_FREEREG is gone from the list, and the call that
  // came after it is now enclosed by a save and a reload.
  revive_register(a);
  EXPECT_EQ(codes(), (std::vector<int>{IC_ALLOCREG, IC_MOVE, IC_MOVEFROMREG, IC_CALL, IC_MOVETOREG})) << dump();
  EXPECT_TRUE(register_is_allocated(a));
  // The save was inserted into the middle of the list, so the backward links are checked as well
  // as the forward order that codes() shows.
  EXPECT_EQ(first_ic->next->next->prev, first_ic->next);
  EXPECT_EQ(last_ic->prev->next, last_ic);
}

// The returned value is taken before the revived register is reloaded.
TEST_F(Calls, RevivedRegisterIsReloadedAfterTheReturnedValue) {
  // Unlike the void function above, this one returns a value, which IC_GETRETURN has to fetch
  // first. A reload placed directly after the call could overwrite the register that still carries
  // it.
  global("g", function(ty(T_INT), {}));
  int a = get_scratch_register(T_INT, 0);
  append_reg_op(IC_MOVE, T_INT, a);
  free_register(a);
  lower(call(id("g"), {}));
  revive_register(a);
  EXPECT_EQ(codes(), (std::vector<int>{IC_ALLOCREG, IC_MOVE, IC_MOVEFROMREG, IC_CALL, IC_ALLOCREG, IC_GETRETURN,
                                       IC_MOVETOREG}))
      << dump();
  EXPECT_EQ(last_ic->z.reg, a);
}

TEST_F(Calls, OptimizerOnGivesTemporariesWithoutRegisterICs) {
  optflags = OPTIMIZER_ON;
  operand o = new_scratch(T_INT, nullptr);
  EXPECT_EQ(o.flags, OP_VAR | OP_SCRATCH);
  // Without a type from the caller, a pointer temporary is given the type pointer to void.
  operand p = new_scratch(T_FPOINTER4, nullptr);
  EXPECT_EQ(type_code_of(p.v->vtyp->next->flags), T_VOID);
  local("a", ty(T_INT));
  lower(op(IC_MUL, id("a"), num(3)));
  // The multiplication stays an IC here, whereas without the optimizer it becomes a runtime call
  // with its arguments in registers.
  EXPECT_EQ(count_of(IC_ALLOCREG) + count_of(IC_FREEREG) + count_of(IC_CALL), 0) << dump();
}

TEST_F(Calls, SuppressedGenerationUsesADummyRegister) {
  ic_suppressed = true;
  operand o = new_scratch(T_INT, nullptr);
  // The flag is global, so it is switched back before anything else runs. The dummy register 1 is
  // handed out without an IC and without being marked as allocated.
  ic_suppressed = false;
  EXPECT_EQ(o.flags, OP_REG | OP_SCRATCH);
  EXPECT_EQ(o.reg, 1);
  EXPECT_EQ(first_ic, nullptr);
  EXPECT_FALSE(register_is_allocated(1));
}
