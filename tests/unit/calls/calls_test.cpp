// Call sequences: argument order and passing, registers saved around calls,
// the returned value, and library calls on given operands.
#include <algorithm>

#include "calls_fixture.h"

namespace {

const char *const overview_dump =
    "\tallocreg strange r1\n"
    "\tmove int #I3->r1 size=2\n"
    "\tallocreg strange r0\n"
    "\tmove int 0+0(FP)(a)->r0 size=2\n"
    "\tcall function 0+___mulint16(__mulint16) size=0 =>(unknown)\n"
    "\tallocreg strange a\n"
    "\tget-return int ->a[S]\n"
    "\tfreereg strange r1\n"
    "\tfreereg strange r0\n";

}  // namespace

// a*3 without the optimizer: the runtime's multiply with both operands in its
// argument registers, the last one loaded first, the result in the accumulator.
TEST_F(Calls, MultiplyWithoutOptimizerCallsRuntimeRoutine) {
  local("a", ty(T_INT));
  ExprNode *t = lower(op(IC_MUL, id("a"), num(3)));
  EXPECT_EQ(dump(), overview_dump);
  EXPECT_EQ(t->o.flags, OP_REG | OP_SCRATCH);
  EXPECT_EQ(t->o.reg, reg("a"));
  EXPECT_TRUE(register_is_allocated(reg("a")));
  EXPECT_FALSE(register_is_allocated(reg("r0")));
  EXPECT_FALSE(register_is_allocated(reg("r1")));
  IC *c = find_ic(IC_CALL);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->arg_cnt, 2);
  EXPECT_EQ(c->arg_list[0]->z.reg, reg("r1"));
  EXPECT_EQ(c->arg_list[1]->z.reg, reg("r0"));
}

TEST_F(Calls, ArgumentRegisterTraces) {
  local("a", ty(T_INT));
  debug_mask = DEBUG_SCRATCH;
  testing::internal::CaptureStdout();
  lower(op(IC_MUL, id("a"), num(3)));
  std::string trace = testing::internal::GetCapturedStdout();
  debug_mask = 0;
  EXPECT_EQ(trace,
            "reg[r1]=0 allocated r1 (1)\nenter r1 into reglist\n"
            "reg[r0]=0 allocated r0 (1)\nenter r0 into reglist\n"
            "allocated a\nfreed r1\nfreed r0\n");
}

// Without a prototype an argument travels where a prototype with its
// promoted type would put it: the char, promoted to int, takes the
// accumulator; the int and the long go on the stack, pushed last first.
TEST_F(Calls, UnprototypedArgumentsTravelLikePromotedPrototypedOnes) {
  global("f", function(ty(T_INT), {ty(T_INT)}, false));
  local("c", ty(T_CHAR));
  local("i", ty(T_INT));
  local("l", ty(T_LONG));
  lower(call(id("f"), {id("c"), id("i"), id("l")}));
  std::vector<int> pushes;
  for (IC *p = first_ic; p; p = p->next)
    if (p->code == IC_PUSH) pushes.push_back(p->typf & TYPE_MASK);
  EXPECT_EQ(pushes, (std::vector<int>{T_LONG, T_INT})) << dump();
  EXPECT_EQ(find_ic(IC_PUSH, 0)->q2.val.vmax, 4);
  EXPECT_EQ(find_ic(IC_PUSH, 1)->q2.val.vmax, 2);
  IC *conversion = find_ic(IC_CONVERT);  // the promotion, straight into the register
  ASSERT_NE(conversion, nullptr) << dump();
  EXPECT_EQ(conversion->typf2 & TYPE_MASK, T_CHAR);
  EXPECT_EQ(conversion->typf & TYPE_MASK, T_INT);
  EXPECT_EQ(conversion->z.flags, OP_REG);
  EXPECT_EQ(conversion->z.reg, reg("a"));
  IC *c = find_ic(IC_CALL);
  EXPECT_EQ(c->q2.val.vmax, 6);
  ASSERT_EQ(c->arg_cnt, 3);
  EXPECT_EQ(c->arg_list[2], conversion);
}

TEST_F(Calls, PrototypeArgumentsUseTheAccumulatorThenTheStack) {
  global("g", function(ty(T_VOID), {ty(T_INT), ty(T_INT)}));
  local("x", ty(T_INT));
  lower(call(id("g"), {id("x"), num(2)}));
  EXPECT_EQ(codes(), (std::vector<int>{IC_PUSH, IC_ALLOCREG, IC_MOVE, IC_CALL, IC_FREEREG})) << dump();
  EXPECT_EQ(find_ic(IC_MOVE)->z.reg, reg("a"));
  EXPECT_EQ(find_ic(IC_CALL)->q2.val.vmax, 2);
}

TEST_F(Calls, LiveScratchRegisterIsSavedAroundTheCall) {
  var_desc *g = global("g", function(ty(T_INT), {}));
  int a = get_scratch_register(T_INT, 0);
  ASSERT_EQ(a, reg("a"));
  append_reg_op(IC_MOVE, T_INT, a);
  ExprNode *t = lower(call(id("g"), {}));
  EXPECT_EQ(codes(), (std::vector<int>{IC_ALLOCREG, IC_MOVE, IC_MOVEFROMREG, IC_CALL, IC_ALLOCREG,
                                       IC_GETRETURN, IC_MOVETOREG}))
      << dump();
  EXPECT_EQ(find_ic(IC_MOVEFROMREG)->q1.reg, a);
  EXPECT_EQ(find_ic(IC_MOVETOREG)->z.reg, a);
  EXPECT_EQ(find_ic(IC_MOVETOREG)->q1.v, find_ic(IC_MOVEFROMREG)->z.v);
  EXPECT_TRUE(find_ic(IC_MOVEFROMREG)->z.v->flags & V_ADDRESS_TAKEN);
  // The accumulator is restored, so the result goes to the next usable register.
  EXPECT_EQ(t->o.reg, reg("r0"));
  (void)g;
}

TEST_F(Calls, CalleeThatKeepsTheRegisterNeedsNoSave) {
  var_desc *g = global("g", function(ty(T_VOID), {}));
  function_info *fi = fi_of(g);
  fi->flags |= FI_ALL_REGS;
  fi->regs_changed = uint64_t{1} << reg("r0");
  int a = get_scratch_register(T_INT, 0);
  append_reg_op(IC_MOVE, T_INT, a);
  lower(call(id("g"), {}));
  EXPECT_EQ(count_of(IC_MOVEFROMREG), 0) << dump();
  EXPECT_EQ(count_of(IC_MOVETOREG), 0);
}

TEST_F(Calls, ArgumentRegisterHoldingALiveValueIsSavedAndReloaded) {
  global("h", function(ty(T_VOID), {ty(T_INT)}));
  local("x", ty(T_INT));
  int a = get_scratch_register(T_INT, 0);
  append_reg_op(IC_MOVE, T_INT, a);
  lower(call(id("h"), {id("x")}));
  EXPECT_EQ(codes(), (std::vector<int>{IC_ALLOCREG, IC_MOVE, IC_MOVEFROMREG, IC_MOVE, IC_CALL, IC_MOVETOREG}))
      << dump();
  EXPECT_EQ(find_ic(IC_MOVE, 1)->z.reg, a);
  EXPECT_TRUE(register_is_allocated(a));
  EXPECT_EQ(scratch.state[a], REG_SCRATCH);
}

TEST_F(Calls, NestedCallKeepsTheOuterArgumentRegister) {
  global("h", function(ty(T_INT), {ty(T_INT)}));
  global("k", function(ty(T_INT), {ty(T_INT), ty(T_INT)}));
  // k(1, h(2)): h's result is computed first, then 1 goes into the accumulator.
  lower(call(id("k"), {num(1), call(id("h"), {num(2)})}));
  EXPECT_EQ(count_of(IC_CALL), 2) << dump();
  IC *outer = find_ic(IC_GETRETURN, 1);
  ASSERT_NE(outer, nullptr) << dump();
  for (int r = 1; r <= MAXR; r++) {
    if (r != outer->z.reg) {
      EXPECT_EQ(scratch.state[r], REG_FREE) << regnames[r] << dump();
    }
  }
}

// f1(f2(f3(x), y), z) with long long parameters: z waits in btmp2/btmp3
// while f2's second argument needs the pair, and f2's argument waits there
// while f3 is called.  Each waiting value has its own save variable, and
// each reload reads the value that its own save stored.
TEST_F(Calls, ARegisterSavedAgainWhileASavedValueWaitsKeepsBoth) {
  global("f3", function(ty(T_LLONG), {ty(T_LLONG)}));
  global("f2", function(ty(T_LLONG), {ty(T_LLONG), ty(T_LLONG)}));
  global("f1", function(ty(T_LLONG), {ty(T_LLONG), ty(T_LLONG)}));
  local("x", ty(T_LLONG));
  local("y", ty(T_LLONG));
  local("z", ty(T_LLONG));
  lower(call(id("f1"), {call(id("f2"), {call(id("f3"), {id("x")}), id("y")}), id("z")}));
  ASSERT_EQ(count_of(IC_MOVEFROMREG), 2) << dump();
  ASSERT_EQ(count_of(IC_MOVETOREG), 2) << dump();
  IC *save_z = find_ic(IC_MOVEFROMREG, 0), *save_y = find_ic(IC_MOVEFROMREG, 1);
  IC *reload_y = find_ic(IC_MOVETOREG, 0), *reload_z = find_ic(IC_MOVETOREG, 1);
  EXPECT_NE(save_z->z.v, save_y->z.v) << dump();
  EXPECT_EQ(reload_y->q1.v, save_y->z.v) << dump();
  EXPECT_EQ(reload_z->q1.v, save_z->z.v) << dump();
  EXPECT_EQ(reload_z->z.reg, save_z->q1.reg);
}

// Without the optimizer a/x is not usable for values (register_usable), so
// the longs, floats and far and huge pointers that come back in it are taken
// into the first usable register pair.
TEST_F(Calls, PairResultAvoidsAXWithoutTheOptimizer) {
  const int kinds[] = {T_LONG, T_FLOAT, T_FPOINTER3, T_FPOINTER4, T_HPOINTER4};
  for (int k : kinds) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    reset_scratch_registers();
    std::string name = "g" + std::to_string(k);
    type_desc *rt = is_pointer_code(k) ? ty(k, ty(T_CHAR)) : ty(k);
    global(name.c_str(), function(rt, {}));
    ExprNode *t = lower(call(id(name.c_str()), {}));
    IC *gr = find_ic(IC_GETRETURN);
    ASSERT_NE(gr, nullptr) << k << dump();
    EXPECT_EQ(gr->z.flags, OP_REG | OP_SCRATCH) << k << dump();
    EXPECT_EQ(gr->z.reg, reg("r0/r1")) << k << dump();
    EXPECT_TRUE(same_operand(&t->o, &gr->z));
    EXPECT_TRUE(register_is_allocated(reg("r0/r1")));
    EXPECT_FALSE(register_is_allocated(reg("a/x")));
  }
}

// A live accumulator is restored after the call: the long result cannot stay
// in a/x and goes to the first usable register pair.
TEST_F(Calls, PairResultAvoidsARegisterThatIsRestored) {
  global("g", function(ty(T_LONG), {}));
  int a = get_scratch_register(T_INT, 0);
  ASSERT_EQ(a, reg("a"));
  append_reg_op(IC_MOVE, T_INT, a);
  ExprNode *t = lower(call(id("g"), {}));
  EXPECT_EQ(count_of(IC_MOVETOREG), 1) << dump();
  EXPECT_EQ(t->o.reg, reg("r0/r1")) << dump();
}

TEST_F(Calls, StructureResultGoesThroughTheHiddenPointer) {
  struct_desc *sd = add_sd(new_struct_desc(1), T_STRUCT);
  sd->members[0].identifier = mystrdup("m");
  sd->members[0].type = ty(T_LONG);
  sd->members[0].align = 1;
  set_sd_complete(sd);
  type_desc *s = ty(T_STRUCT);
  s->exact = sd;
  global("g", function(s, {}));
  ExprNode *t = lower(call(id("g"), {}));
  IC *gr = find_ic(IC_GETRETURN);
  ASSERT_NE(gr, nullptr) << dump();
  EXPECT_EQ(gr->z.flags & OP_VAR, OP_VAR);
  EXPECT_EQ(t->o.v, gr->z.v);
  IC *c = find_ic(IC_CALL);
  ASSERT_EQ(c->arg_cnt, 1);
  EXPECT_EQ(c->arg_list[0]->q1.flags & VARADR, VARADR);
  EXPECT_EQ(c->arg_list[0]->q1.v, gr->z.v);
}

// With the optimizer the hidden result pointer reaches its register through a
// volatile register variable too, but it is no argument of the call's list.
TEST_F(Calls, OptimizerOnKeepsTheHiddenResultPointerOutOfTheArgumentList) {
  optflags = OPTIMIZER_ON;
  struct_desc *sd = add_sd(new_struct_desc(1), T_STRUCT);
  sd->members[0].identifier = mystrdup("m");
  sd->members[0].type = ty(T_LONG);
  sd->members[0].align = 1;
  set_sd_complete(sd);
  type_desc *s = ty(T_STRUCT);
  s->exact = sd;
  global("g", function(s, {ty(T_INT)}));
  ExprNode *t = lower(call(id("g"), {num(7)}));
  IC *c = find_ic(IC_CALL);
  ASSERT_NE(c, nullptr) << dump();
  ASSERT_EQ(c->arg_cnt, 1) << dump();
  EXPECT_EQ(c->arg_list[0]->q2.val.vmax, 2) << dump();  // the int pushed
  IC *hidden = nullptr;
  for (IC *p = first_ic; p != c; p = p->next)
    if (p->code == IC_MOVE && (p->z.flags & OP_VAR) && p->z.v->reg == reg("a/x")) hidden = p;
  ASSERT_NE(hidden, nullptr) << dump();
  EXPECT_TRUE(hidden->z.v->vtyp->flags & Q_VOLATILE);
  EXPECT_EQ(find_ic(IC_GETRETURN)->z.v, t->o.v);
  EXPECT_EQ(count_of(IC_NOP), 1) << dump();  // keeps the register variable live up to the call
}

TEST_F(Calls, OptimizerOnMovesRegisterArgumentsThroughVolatileRegisterVariables) {
  optflags = OPTIMIZER_ON;
  global("g", function(ty(T_INT), {ty(T_INT), ty(T_INT)}));
  local("x", ty(T_INT));
  ExprNode *t = lower(call(id("g"), {id("x"), num(2)}));
  EXPECT_EQ(count_of(IC_ALLOCREG) + count_of(IC_FREEREG), 0) << dump();
  IC *c = find_ic(IC_CALL);
  ASSERT_EQ(c->arg_cnt, 2) << dump();
  IC *m = c->arg_list[1];
  EXPECT_EQ(m->code, IC_MOVE);
  ASSERT_TRUE(m->z.flags & OP_VAR);
  EXPECT_EQ(m->z.v->reg, reg("a"));
  EXPECT_TRUE(m->z.v->vtyp->flags & Q_VOLATILE);
  ASSERT_NE(c->next, nullptr);
  EXPECT_EQ(c->next->code, IC_NOP);
  EXPECT_EQ(c->next->q1.v, m->z.v);
  EXPECT_EQ(t->o.flags, OP_VAR | OP_SCRATCH);
}

TEST_F(Calls, LibraryCallOnOperandsEndsWithGetReturn) {
  optflags = OPTIMIZER_ON;
  var_desc *x = local("x", ty(T_INT));
  operand q1{}, q2{}, result{};
  q1.flags = OP_VAR;
  q1.v = x;
  q2.flags = OP_CONST;
  q2.val = make_int_constant(5, T_INT);
  IC *g = gen_libcall("__mulint16", &q1, T_INT, &q2, T_INT, &result);
  ASSERT_NE(g, nullptr) << dump();
  EXPECT_EQ(g, last_ic);
  EXPECT_EQ(g->code, IC_GETRETURN);
  EXPECT_TRUE(same_operand(&g->z, &result));
  EXPECT_EQ(count_of(IC_CALL), 1);
}

TEST_F(Calls, LibraryCallWithoutOptimizerReturnsItsGetReturn) {
  var_desc *x = local("x", ty(T_INT));
  operand q1{}, result{};
  q1.flags = OP_VAR;
  q1.v = x;
  IC *g = gen_libcall("__mulint16", &q1, T_INT, &q1, T_INT, &result);
  ASSERT_NE(g, nullptr) << dump();
  EXPECT_EQ(g->code, IC_GETRETURN);
  EXPECT_EQ(result.reg, reg("a"));
}

TEST_F(Calls, CallThroughAPointerDereferencesIt) {
  type_desc *ft = function(ty(T_INT), {ty(T_INT)});
  var_desc *fp = local("fp", ty(pointer_kind_of_type(ft), ft));
  ExprNode *t = lower(call(id("fp"), {num(1)}));
  IC *c = find_ic(IC_CALL);
  ASSERT_NE(c, nullptr) << dump();
  EXPECT_EQ(c->q1.flags & (DREFOBJ | OP_VAR), DREFOBJ | OP_VAR) << dump();
  EXPECT_EQ(c->q1.v, fp);
  EXPECT_EQ(t->o.reg, reg("r0")) << dump();  // the accumulator still holds the argument
}

TEST_F(Calls, SuppressedCallLeavesNoICsAndNoRegisters) {
  global("g", function(ty(T_INT), {ty(T_INT), ty(T_INT)}));
  ExprNode *t = op(IC_CALL, id("g"));
  add_argument(t, num(1));
  add_argument(t, num(2));
  trees.push_back(t);
  ASSERT_TRUE(type_expression(t, nullptr));
  ic_suppressed = true;
  lower_expr(t, 0, 0);
  ic_suppressed = false;
  EXPECT_EQ(first_ic, nullptr);
  for (int r = 1; r <= MAXR; r++) EXPECT_EQ(scratch.state[r], REG_FREE) << regnames[r];
  EXPECT_EQ(t->o.flags, OP_REG | OP_SCRATCH);
}

TEST_F(Calls, NewFunctionStartsWithFreshRegisters) {
  int a = get_scratch_register(T_INT, 0);
  var_desc *f = global("f", function(ty(T_VOID), {}));
  typing.current_function = f;
  EXPECT_FALSE(register_is_allocated(a));
  EXPECT_EQ(register_allocations(a), 0);
  typing.current_function = nullptr;
}

// Beyond the prototype: float becomes double and char int; within it short
// pushes keep the parameter's type.
TEST_F(Calls, ArgumentTypesBeyondAndWithinThePrototype) {
  global("p", function(ty(T_INT), {ty(T_INT)}, true, true));  // int p(int, ...)
  global("s", function(ty(T_VOID), {ty(T_INT), ty(T_CHAR)}));
  local("fl", ty(T_FLOAT));
  local("c", ty(T_CHAR));
  lower(call(id("p"), {num(1), id("fl"), id("c")}));
  EXPECT_EQ(find_ic(IC_PUSH, 0)->typf & TYPE_MASK, T_INT) << dump();
  EXPECT_EQ(find_ic(IC_PUSH, 1)->typf & TYPE_MASK, T_DOUBLE) << dump();
  EXPECT_EQ(find_ic(IC_CALL)->arg_cnt, 3);
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
  short_push = true;
  lower(call(id("s"), {num(1), id("c")}));
  short_push = false;
  IC *push = find_ic(IC_PUSH);
  ASSERT_NE(push, nullptr) << dump();
  EXPECT_EQ(push->typf & TYPE_MASK, T_CHAR);
  EXPECT_EQ(push->q2.val.vmax, 2);  // the slot keeps the argument alignment
  EXPECT_EQ(push->z.val.vmax, 1);
}

// Every move that a call sequence makes (argument registers, the copy of a
// computed function pointer, the volatile register variables and the hidden
// result pointer with the optimizer) carries the bytes it moves in q2.
TEST_F(Calls, EveryMoveOfACallSequenceCarriesItsSize) {
  struct_desc *sd = add_sd(new_struct_desc(1), T_STRUCT);
  sd->members[0].identifier = mystrdup("m");
  sd->members[0].type = ty(T_LONG);
  sd->members[0].align = 1;
  set_sd_complete(sd);
  type_desc *s = ty(T_STRUCT);
  s->exact = sd;
  global("g", function(ty(T_INT), {ty(T_INT), ty(T_INT)}));
  global("sr", function(s, {ty(T_INT)}));
  type_desc *ft = function(ty(T_INT), {ty(T_INT)});
  type_desc *fpt = ty(pointer_kind_of_type(ft), ft);
  local("pp", ty(pointer_kind_of_type(fpt), fpt));
  local("x", ty(T_INT));
  const int64_t masks[] = {0, OPTIMIZER_ON};
  for (int64_t mask : masks) {
    optflags = mask;
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    reset_scratch_registers();
    lower(call(id("g"), {id("x"), num(2)}));
    lower(call(id("sr"), {id("x")}));
    lower(call(op(IC_DREF_POINTER, id("pp")), {num(1)}));
    int moves = 0;
    for (IC *p = first_ic; p; p = p->next) {
      if (p->code != IC_MOVE || type_code_of(p->typf) > T_HPOINTER4) continue;
      moves++;
      EXPECT_EQ(p->q2.val.vmax, sizetab[type_code_of(p->typf)]) << mask << "\n" << dump();
    }
    EXPECT_GE(moves, 3) << dump();
  }
}

// A parameter bound to a register with __reg takes no argument register of
// the code generator's rule, so the next parameter still gets the accumulator
// (as the definition of such a function expects it).
TEST_F(Calls, ExplicitRegisterParameterLeavesTheAccumulatorToTheNext) {
  type_desc *ft = function(ty(T_INT), {ty(T_INT), ty(T_INT)});
  ft->exact->members[0].reg = reg("r5");
  global("k", ft);
  lower(call(id("k"), {num(3), num(4)}));
  EXPECT_EQ(count_of(IC_PUSH), 0) << dump();
  IC *c = find_ic(IC_CALL);
  ASSERT_EQ(c->arg_cnt, 2) << dump();
  EXPECT_EQ(c->arg_list[0]->z.reg, reg("a")) << dump();   // 4, processed first
  EXPECT_EQ(c->arg_list[1]->z.reg, reg("r5")) << dump();  // 3
  EXPECT_EQ(c->q2.val.vmax, 0);
}

// Some routines that the code generator's rules name have no declaration in
// its table (conversions between long long and floating types, __muluint64,
// __notint64): they are declared on first use from the operands' types and
// the operation's result type, with their arguments on the stack like the
// declared 64-bit routines, instead of ending in an internal error.
TEST_F(Calls, UndeclaredRuntimeRoutinesAreDeclaredFromTheOperands) {
  struct routine_case {
    int code;  // IC_MOVE: a conversion of `from` to `to`
    int to, from;
    const char *routine;
    int arguments;
  };
  const routine_case cases[] = {
      {IC_MOVE, T_FLOAT, T_LLONG, "__sint64toflt32", 1},
      {IC_MOVE, T_DOUBLE, T_LLONG | Q_UNSIGNED, "__uint64toflt32", 1},
      {IC_MOVE, T_LLONG, T_FLOAT, "__flt32tosint64", 1},
      {IC_MOVE, T_LLONG | Q_UNSIGNED, T_DOUBLE, "__flt32touint64", 1},
      {IC_MUL, T_LLONG | Q_UNSIGNED, T_LLONG | Q_UNSIGNED, "__muluint64", 2},
      {IC_NOT, T_LLONG, T_LLONG, "__notint64", 1},
  };
  int n = 0;
  for (const routine_case &c : cases) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    reset_scratch_registers();
    std::string to = "to" + std::to_string(n), from = "from" + std::to_string(n++);
    global(to.c_str(), ty(c.to));
    global(from.c_str(), ty(c.from));
    ExprNode *value = c.code == IC_MOVE ? id(from.c_str())
                    : c.code == IC_NOT  ? op(IC_NOT, id(from.c_str()))
                                        : op(c.code, id(from.c_str()), id(from.c_str()));
    diag_reset();
    lower(op(IC_MOVE, id(to.c_str()), value));
    EXPECT_EQ(diag.error_count, 0) << c.routine;
    IC *call_ic = find_ic(IC_CALL);
    ASSERT_NE(call_ic, nullptr) << c.routine << "\n" << dump();
    ASSERT_NE(call_ic->q1.v, nullptr);
    EXPECT_STREQ(call_ic->q1.v->identifier, c.routine);
    const type_desc *ft = call_ic->q1.v->vtyp;
    EXPECT_EQ(ft->next->flags & (TYPE_MASK | Q_UNSIGNED), c.to) << c.routine;
    ASSERT_NE(ft->exact, nullptr);
    EXPECT_EQ(ft->exact->members[0].type->flags & (TYPE_MASK | Q_UNSIGNED), c.from) << c.routine;
    EXPECT_EQ(count_of(IC_PUSH), c.arguments) << c.routine << "\n" << dump();
    EXPECT_EQ(call_ic->arg_cnt, c.arguments) << c.routine;
    IC *gr = find_ic(IC_GETRETURN);
    ASSERT_NE(gr, nullptr) << dump();
    EXPECT_EQ(gr->typf & (TYPE_MASK | Q_UNSIGNED), c.to) << c.routine;
  }
}

// A long lives in r0/r1 while a call takes an argument in r0: r0 is saved as
// the argument register, and r1, the other half, is saved around the call
// like any live register the call may change.
TEST_F(Calls, OtherHalfOfAPairIsSavedWhenOneHalfTakesAnArgument) {
  type_desc *ft = function(ty(T_VOID), {ty(T_INT)});
  ft->exact->members[0].reg = reg("r0");
  global("h", ft);
  int pair = get_scratch_register(T_LONG, 0);
  ASSERT_EQ(pair, reg("r0/r1"));
  append_reg_op(IC_MOVE, T_LONG, pair);
  lower(call(id("h"), {num(5)}));
  std::vector<int> saved, restored;
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code == IC_MOVEFROMREG) saved.push_back(p->q1.reg);
    if (p->code == IC_MOVETOREG) restored.push_back(p->z.reg);
  }
  std::sort(saved.begin(), saved.end());
  std::sort(restored.begin(), restored.end());
  EXPECT_EQ(saved, (std::vector<int>{reg("r0"), reg("r1")})) << dump();
  EXPECT_EQ(restored, saved) << dump();
  for (IC *p = find_ic(IC_CALL); p; p = p->next) EXPECT_NE(p->code, IC_MOVEFROMREG) << dump();
  EXPECT_TRUE(register_is_allocated(pair));
}
