// The optimizer's non-optimizing path: parameter loading (ordering, cycles,
// conversions), the simple register assignment, the call-target lists and
// the driver steps around the pass loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

constexpr int R_A = 1, R_X = 2, R_AX = 7;
constexpr int r(int k) { return 8 + k; }        // zero-page register rk
// Numbers from 40 up are pairs: rpair(2) is 42 and covers r4 and r5. The interpreter and the order
// cases below both rely on that boundary.
constexpr int rpair(int k) { return 40 + k; }  // r(2k)/r(2k+1)

// The list goes through a temporary file because print_ic_list() writes to a stream; the rewind
// comes between writing and reading back.
std::string dump() {
  FILE *f = std::tmpfile();
  print_ic_list(f, first_ic);
  std::rewind(f);
  std::string s;
  // The character is held in an int so that EOF stays distinct from a byte of value 255.
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// Each test builds the symbols and the IC list of one function by hand, runs optimize() on the
// global list and compares the dump or the variables' registers. The tests share global state, so
// SetUp and TearDown have to stay paired, also where a test calls them itself to run several
// cases.
class Opt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { target_init(); }

  void SetUp() override {
    diag_reset();
    reset_symbols();
    enter_file_scope();
    enter_block();  // the function's level
    first_ic = last_ic = nullptr;
    current_weight = 1;
    debug_mask = 0;
    // The next loop changes the global regsa, so the complete table, index 0 to MAXR, is kept for
    // TearDown to put back.
    for (int i = 0; i <= MAXR; i++) saved_regsa[i] = regsa[i];
    // What the driver does without -O bit 2.
    for (int i = 0; i <= MAXR; i++) {
      // The copy is taken before the entry is cleared: registers marked 2 remain visible in
      // simple_regsa but become 0 in regsa.
      simple_regsa[i] = regsa[i];
      if (regsa[i] == 2) regsa[i] = 0;
    }
    // Hooks set by one test would otherwise still run in the next one.
    opt_hook = optimizer_hooks{};
    function = add_var("f", fn_type(), SC_EXTERN, nullptr);
  }

  void TearDown() override {
    debug_mask = 0;
    release_call_target_lists();  // free_IC leaves them
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    for (int i = 0; i <= MAXR; i++) regsa[i] = saved_regsa[i];
    // Variables made by hand may lack these marks, so both flags are set on the block's variables
    // before reset_symbols() discards them.
    for (var_desc *v = first_var(1); v; v = v->next) v->flags |= V_USED | V_ASSIGNED;
    reset_symbols();
    opt_hook = optimizer_hooks{};
  }

  static type_desc *type(int flags) {
    type_desc *t = new_typ();
    t->flags = flags;
    return t;
  }
  // int f(...) with the named parameters (a prototype list, which ends with
  // a void entry).
  type_desc *fn_type(std::vector<const char *> params = {}) {
    type_desc *t = type(T_FUNCTION);
    t->next = type(T_INT);
    // One member more than there are parameters makes room for the closing void entry; with no
    // names the list consists of that entry alone, as for f(void).
    sd = add_sd(new_struct_desc(static_cast<int>(params.size()) + 1), T_FUNCTION);
    for (size_t i = 0; i < params.size(); i++) {
      sd->members[i].identifier = mystrdup(params[i]);
      sd->members[i].type = type(T_INT);
    }
    sd->members[params.size()].identifier = empty_identifier;
    sd->members[params.size()].type = type(T_VOID);
    t->exact = sd;
    return t;
  }
  void set_parameters(std::vector<const char *> params) {
    // The old type tree is released first, since the assignment below drops the pointer to it.
    freetyp(function->vtyp);
    function->vtyp = fn_type(params);
  }
  var_desc *local(const char *name, int typf = T_INT) {
    return add_var(name, type(typf), SC_AUTO | ADD_VAR_ASSIGNED, nullptr);
  }
  // A negative number in reg records the arrival register, here -1 for R_A, while a positive one
  // means that the variable lives in that register. A parameter that is moved to its slot keeps
  // the negative number.
  var_desc *reg_param(const char *name, int arrival, int typf = T_INT) {
    var_desc *v = add_var(name, type(typf), SC_AUTO | ADD_VAR_PARAMETER | ADD_VAR_REG_PARAMETER | ADD_VAR_ASSIGNED, nullptr);
    v->reg = -arrival;
    return v;
  }
  var_desc *stack_param(const char *name, int typf = T_INT) {
    return add_var(name, type(typf), SC_AUTO | ADD_VAR_PARAMETER | ADD_VAR_ASSIGNED, nullptr);
  }

  static operand var_op(var_desc *v) {
    operand o{};
    o.flags = OP_VAR;
    o.v = v;
    return o;
  }
  static operand const_op(int64_t value) {
    operand o{};
    o.flags = OP_CONST;
    o.val.vmax = value;
    return o;
  }
  static void emit(int code, const operand &q1, const operand &q2, const operand &z, int typf = T_INT) {
    IC *p = new_IC();
    p->code = code;
    p->typf = typf;
    p->q1 = q1;
    p->q2 = q2;
    p->z = z;
    append_ic(p);
  }
  // x = x + 1, `times` times: gives x that use count.
  static void use(var_desc *v, int times) {
    // Each addition names the variable twice, as q1 and as z. Three additions and a return
    // therefore count 3 * 2 + 1 = 7, the figure that the assignment trace prints further down.
    for (int i = 0; i < times; i++) emit(IC_ADD, var_op(v), const_op(1), var_op(v));
  }
  static void ret(var_desc *v) { emit(IC_SETRETURN, var_op(v), operand{}, operand{}); }

  var_desc *function = nullptr;
  struct_desc *sd = nullptr;
  int saved_regsa[MAXR + 1];
};

// ---- a tiny interpreter of the loading sequence -------------------------------------
// Registers and variables hold symbolic values; the parameters' arrival
// registers start with their names.  Checks the allocreg/freereg bracket too.
struct machine {
  // Looking up a register that was never written creates an empty string, which equals no
  // parameter name, so a missing load shows up as a failed comparison.
  std::map<int, std::string> reg;
  std::map<const var_desc *, std::string> mem;
  // Holds the latest state for each register number; a pair and its halves are separate entries.
  std::map<int, bool> allocated;

  // Writing a pair gives its halves the value with a "!" added, so a half never passes for the
  // whole. Writing a single register spoils each pair from 40 up that contains it: after
  // set(rpair(2), "p0"), a write to r4 makes register 42 read "clobbered".
  void set(int r, const std::string &value) {
    reg[r] = value;
    int h[2];
    if (register_pair_halves(r, h)) {
      reg[h[0]] = reg[h[1]] = value + "!";
      return;
    }
    for (int p = 40; p <= MAXR; p++)
      if (register_pair_halves(p, h) && (h[0] == r || h[1] == r)) reg[p] = "clobbered";
  }
  std::string read(const operand &o) {
    // With both flags set the operand is read from the variable's memory, whereas write() sends
    // the same combination to the register.
    if ((o.flags & OP_REG) && !(o.flags & OP_VAR)) return reg[o.reg];
    return mem[o.v];
  }
  void write(const operand &o, const std::string &value) {
    if (o.flags & OP_REG) set(o.reg, value);
    else mem[o.v] = value;
  }
  void run(const IC *p) {
    // The list is walked straight through without following branches, and arithmetic is ignored. A
    // parameter's register thus still holds the bare name after the additions of the body.
    for (; p; p = p->next) {
      if (p->code == IC_ALLOCREG) allocated[p->q1.reg] = true;
      else if (p->code == IC_FREEREG) allocated[p->q1.reg] = false;
      else if (p->code == IC_MOVE || p->code == IC_CONVERT) write(p->z, read(p->q1));
    }
  }
};

// ---- parameter loading ------------------------------------------------------------------

TEST_F(Opt, WithoutOptimizationTheDumpGainsOnlyTheParameterLoad) {
  set_parameters({"a"});
  var_desc *a = reg_param("a", R_A);
  var_desc *t = local("t");
  emit(IC_MUL, var_op(a), const_op(3), var_op(t));
  ret(t);
  std::string before = dump();
  optimize(0, function);
  std::string after = dump();
  // Without this guard the unsigned subtraction below would wrap around if the dump had become
  // shorter.
  ASSERT_GE(after.size(), before.size());
  EXPECT_EQ(after.substr(after.size() - before.size()), before);
  EXPECT_EQ(after.substr(0, after.size() - before.size()),
            "\tallocreg strange a\n"
            "\tmove int a->0+0(FP)(a):a size=2\n"
            "\tfreereg strange a\n");
  EXPECT_EQ(a->reg, -R_A);  // still lives in its slot
}

TEST_F(Opt, ParametersMoveFromTheirArrivalRegisters) {
  struct param_case {
    const char *what;
    int arrival, typf;
    uint64_t flags;
    const char *load;  // the IC between the allocreg and the freereg
  };
  const param_case cases[] = {
      {"int in r0", r(0), T_INT, 0, "\tmove int r0->0+0(FP)(p):r0 size=2\n"},
      {"pointer in x", R_X, T_NPOINTER, 0, "\tmove near-pointer x->0+0(FP)(p):x size=2\n"},
      {"char where no char fits", R_X, T_CHAR, 0, "\tconvert char x->0+0(FP)(p):x from int\n"},
      {"char in the accumulator", R_A, T_CHAR, 0, "\tmove char a->0+0(FP)(p):a size=1\n"},
  };
  for (const param_case &c : cases) {
    SCOPED_TRACE(c.what);
    // TearDown has to come first: SetUp saves regsa, and a second SetUp in a row would save the
    // table that is already changed.
    TearDown();
    SetUp();
    set_parameters({"p"});
    var_desc *p = reg_param("p", c.arrival, c.typf);
    p->flags |= c.flags;
    ret(p);
    std::string body = dump();
    optimize(0, function);
    // Only the load between the brackets differs from case to case; the body must follow it
    // unchanged.
    std::string expected = std::string("\tallocreg strange ") + regnames[c.arrival] + "\n" + c.load +
                           "\tfreereg strange " + regnames[c.arrival] + "\n" + body;
    EXPECT_EQ(dump(), expected);
  }
}

// An old-style float arrives as a double.  Its conversion may become a call
// of the run-time library, which could change registers that bring other
// parameters: the double is stored in a temporary, and the conversion
// follows the loads of all parameters.
TEST_F(Opt, AnOldStyleFloatIsConvertedAfterEveryParameterIsLoaded) {
  set_parameters({"p", "q"});
  var_desc *p = reg_param("p", R_AX, T_FLOAT);
  p->flags |= V_FLOAT_AS_DOUBLE;
  var_desc *q = reg_param("q", r(0), T_INT);
  ret(q);
  optimize(0, function);
  std::vector<IC *> ics;
  for (IC *i = first_ic; i; i = i->next) ics.push_back(i);
  ASSERT_GE(ics.size(), 7u) << dump();
  IC *store = nullptr, *conversion = nullptr, *load_q = nullptr;
  size_t store_at = 0, conversion_at = 0, load_q_at = 0;
  auto reads_register = [](const IC *i, int reg) {
    // Both flags are masked so that a variable living in a register does not count as a read of an
    // arrival register.
    return i->code == IC_MOVE && (i->q1.flags & (OP_REG | OP_VAR)) == OP_REG && i->q1.reg == reg;
  };
  for (size_t k = 0; k < ics.size(); k++) {
    IC *i = ics[k];
    if (reads_register(i, R_AX)) {
      store = i;
      store_at = k;
    } else if (reads_register(i, r(0))) {
      load_q = i;
      load_q_at = k;
    } else if (i->code == IC_CONVERT) {
      conversion = i;
      conversion_at = k;
    }
  }
  ASSERT_TRUE(store && conversion && load_q) << dump();
  EXPECT_EQ(store->typf & TYPE_MASK, T_DOUBLE) << dump();
  // The conversion has to read the very temporary that received the double and to write the
  // parameter itself, not another copy.
  EXPECT_EQ(conversion->q1.v, store->z.v) << dump();
  EXPECT_EQ(conversion->z.v, p) << dump();
  EXPECT_LT(store_at, conversion_at) << dump();
  EXPECT_LT(load_q_at, conversion_at) << dump();
}

TEST_F(Opt, RegisterArgumentsAfterTheFirstAllArriveAndLoad) {
  // f(int a, int b, int c) with reg-args: a in the accumulator, b and c in r0, r1.
  set_parameters({"a", "b", "c"});
  var_desc *a = reg_param("a", R_A), *b = reg_param("b", r(0)), *c = reg_param("c", r(1));
  var_desc *s = stack_param("s");
  emit(IC_ADD, var_op(a), var_op(b), var_op(s));
  emit(IC_ADD, var_op(s), var_op(c), var_op(s));
  ret(s);
  optimize(0, function);
  machine m;
  m.reg[R_A] = "a";
  m.reg[r(0)] = "b";
  m.reg[r(1)] = "c";
  m.run(first_ic);
  EXPECT_EQ(m.mem[a], "a");
  EXPECT_EQ(m.mem[b], "b");
  EXPECT_EQ(m.mem[c], "c");
  EXPECT_FALSE(m.mem.count(s));  // stack parameters need no load
  // Once its value is in the slot, an arrival register must be free for the body.
  for (int reg : {R_A, r(0), r(1)}) EXPECT_FALSE(m.allocated[reg]) << regnames[reg];
}

// Loads into given registers whose targets are other parameters' arrival
// registers: every register must be read before it is overwritten.
TEST_F(Opt, LoadingOrderSurvivesChainsAndCycles) {
  struct order_case {
    const char *what;
    std::vector<std::pair<int, int>> moves;  // arrival -> given (0: slot)
    bool needs_temporary;
  };
  // A chain can be loaded from its end: r2 goes to its slot, then r1 to r2, then r0 to r1. In a
  // cycle any first move would destroy a value still needed, so one value waits in memory. Pairs
  // overlap through their halves: rpair(2) and r4 conflict although their numbers, 42 and 12,
  // differ.
  const order_case cases[] = {
      {"chain", {{r(0), r(1)}, {r(1), r(2)}, {r(2), 0}}, false},
      {"swap", {{r(0), r(1)}, {r(1), r(0)}}, true},
      {"rotation of three", {{r(0), r(1)}, {r(1), r(2)}, {r(2), r(0)}}, true},
      {"pair swapped with a single", {{rpair(2), r(0)}, {r(0), r(4)}}, true},
      {"pair swapped with its halves' sources", {{rpair(0), rpair(2)}, {r(4), r(0)}, {r(5), r(1)}}, true},
      {"register kept", {{r(3), r(3)}, {r(0), 0}}, false},
  };
  const char *names[] = {"p0", "p1", "p2"};
  for (const order_case &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::vector<register_parameter> params;
    ic_count = 0;
    for (size_t i = 0; i < c.moves.size(); i++) {
      bool pair = c.moves[i].first >= 40;
      var_desc *v = reg_param(names[i], c.moves[i].first, pair ? T_LONG : T_INT);
      params.push_back(register_parameter{v, c.moves[i].first, c.moves[i].second});
      if (c.moves[i].second) {  // the allocreg simple_regs leaves at the head
        IC *p = new_IC();
        p->code = IC_ALLOCREG;
        p->q1.flags = OP_REG;
        p->q1.reg = c.moves[i].second;
        append_ic(p);
      }
    }
    for (const register_parameter &p : params) {
      // The given register replaces the negative arrival number before the load is generated;
      // parameters without one keep it and go to their slots.
      if (p.given) p.v->reg = p.given;
      ret(p.v);
    }
    // Calling the loader directly lets the table choose the target registers, independent of the
    // use counts that the simple assignment would go by.
    do_load_parms(params.data(), static_cast<int>(params.size()));
    machine m;
    // In the last pair case, moving r4 to r0 too early would spoil rpair(0), and its parameter
    // would arrive as "clobbered" instead of "p0".
    for (size_t i = 0; i < params.size(); i++) m.set(params[i].arrival, names[i]);
    m.run(first_ic);
    int temporaries = 0;
    for (IC *p = first_ic; p; p = p->next) {
      // A temporary is recognized as a variable with an empty name that is written in memory, not
      // in a register. One is enough even for the rotation of three.
      if (p->code == IC_MOVE && (p->z.flags & (OP_VAR | OP_REG)) == OP_VAR && !p->z.v->identifier[0]) {
        temporaries++;
        p->z.v->flags |= V_USED | V_ASSIGNED;
      }
    }
    EXPECT_EQ(temporaries, c.needs_temporary ? 1 : 0);
    for (size_t i = 0; i < params.size(); i++) {
      if (params[i].given) {
        EXPECT_EQ(m.reg[params[i].given], names[i]) << names[i];
        EXPECT_TRUE(m.allocated[params[i].given]) << names[i];
      } else {
        EXPECT_EQ(m.mem[params[i].v], names[i]) << names[i];
      }
    }
    // Arrival registers that hold no parameter afterwards are free again,
    // and each given register is allocated exactly once.
    for (const register_parameter &p : params) {
      // An arrival register may itself be the target of another parameter, as in the swap, and
      // then it must remain allocated.
      bool given = false;
      for (const register_parameter &q : params) given = given || q.given == p.arrival;
      if (!given) {
        EXPECT_FALSE(m.allocated[p.arrival]) << regnames[p.arrival];
      }
      if (!p.given) continue;
      // Allocations count +1 and releases -1 over the whole list. A sum of 0 would leave the
      // register free while a parameter lives in it, and 2 would mean a second allocation without
      // a release.
      int net = 0;
      for (IC *q = first_ic; q; q = q->next)
        if (q->q1.reg == p.given) net += q->code == IC_ALLOCREG ? 1 : q->code == IC_FREEREG ? -1 : 0;
      EXPECT_EQ(net, 1) << regnames[p.given];
    }
  }
}

TEST_F(Opt, LoadingTracesEveryPendingMove) {
  set_parameters({"a", "b"});
  var_desc *a = reg_param("a", R_A), *b = reg_param("b", r(0));
  ret(a);
  ret(b);
  debug_mask = DEBUG_REGS_SIMPLE;
  ::testing::internal::CaptureStdout();
  optimize(0, function);
  std::string out = ::testing::internal::GetCapturedStdout();
  // The pending moves are listed first, then each one again as it is taken from the list. A target
  // of noreg means that the parameter goes to its slot.
  EXPECT_EQ(out, "do_load_parms:\na->noreg(a)\nr0->noreg(b)\nlop: a(a)->noreg(a)\nlop: r0(b)->noreg(b)\n");
}

// ---- simple register assignment ---------------------------------------------------------

TEST_F(Opt, SimpleAssignmentGivesPreservedRegistersToTheMostUsed) {
  // The expected numbers below depend on r16 being preserved while r15 is scratch.
  ASSERT_EQ(regscratch[r(16)], 0);
  ASSERT_NE(regscratch[r(15)], 0);
  var_desc *rare = local("rare"), *often = local("often"), *mid = local("mid");
  // The variables are declared in another order than their use counts, which are 2, 11 and 6, so
  // the order of declaration cannot produce the expected result.
  use(rare, 1);
  use(often, 5);
  use(mid, 3);
  ret(often);
  optimize(OPT_REGS, function);
  EXPECT_EQ(often->reg, r(16));
  EXPECT_EQ(mid->reg, r(17));
  EXPECT_EQ(rare->reg, r(18));
  EXPECT_EQ(often->usage, 0);  // the use count is reset
  std::string d = dump();
  EXPECT_EQ(d.substr(0, d.find("\tadd")), "\tallocreg strange r16\n\tallocreg strange r17\n\tallocreg strange r18\n");
  EXPECT_NE(d.find("\tadd int 0r16(often):r16,#I1->0r16(often):r16\n"), std::string::npos) << d;
}

TEST_F(Opt, SimpleAssignmentSkipsWhatARegisterCannotServe) {
  var_desc *plain = local("plain");
  var_desc *vol = local("vol", T_INT | Q_VOLATILE);
  var_desc *addressed = local("addressed");
  var_desc *big = local("big", T_LLONG);
  var_desc *stat = add_var("stat", type(T_INT), SC_STATIC | ADD_VAR_ASSIGNED, nullptr);
  var_desc *unused = local("unused");
  var_desc *p = local("p", T_NPOINTER);
  p->vtyp->next = type(T_INT);
  // The unsuitable variables are used far more than p, which occurs once. That p still gets r17,
  // directly after plain, shows that none of them took up a register.
  for (var_desc *v : {plain, vol, addressed, big, stat}) use(v, 9);
  operand addr = var_op(addressed);
  // VARADR turns the operand into the address of the variable, which a register could not supply.
  addr.flags |= VARADR;
  emit(IC_MOVE, addr, operand{}, var_op(p), T_NPOINTER);
  ret(plain);
  optimize(OPT_REGS, function);
  EXPECT_EQ(plain->reg, r(16));
  EXPECT_EQ(p->reg, r(17));
  for (var_desc *v : {vol, addressed, big, stat, unused}) EXPECT_EQ(v->reg, 0) << v->identifier;
  stat->flags |= V_USED;
}

TEST_F(Opt, SimpleAssignmentLeavesRegistersTheFunctionUses) {
  var_desc *v = local("v");
  use(v, 2);
  // The body names r16 itself, without a variable, so the assignment must pass over it although it
  // would be the first choice.
  operand r16{};
  r16.flags = OP_REG;
  r16.reg = r(16);
  emit(IC_MOVE, const_op(1), operand{}, r16);
  ret(v);
  optimize(OPT_REGS, function);
  EXPECT_EQ(v->reg, r(17));
}

TEST_F(Opt, WithoutTheRegisterBitNothingIsAssigned) {
  var_desc *v = local("v");
  use(v, 4);
  ret(v);
  std::string before = dump();
  optimize(0, function);
  EXPECT_EQ(v->reg, 0);
  EXPECT_EQ(dump(), before);
}

// Only the offset tells a stack parameter from a local: a local of the
// outermost block that gets a register is not loaded from its frame slot,
// even when the function's type has no parameter list to consult.
TEST_F(Opt, OnlyStackParametersAreLoadedIntoTheirRegisters) {
  function->vtyp->exact = nullptr;  // an old-style identifier list
  var_desc *x = local("x");
  var_desc *s = stack_param("s");
  use(x, 3);
  use(s, 2);
  ret(x);
  optimize(OPT_REGS, function);
  ASSERT_NE(x->reg, 0);
  ASSERT_NE(s->reg, 0);
  std::string d = dump();
  // No frame access to x may appear anywhere, neither a load at the start nor a use in the body.
  EXPECT_EQ(d.find("(FP)(x)"), std::string::npos) << d;
  // The offset -1 marks s as a stack parameter; the locals' offsets start at 0.
  EXPECT_NE(d.find("\tmove int 0+-1(FP)(s):"), std::string::npos) << d;
}

TEST_F(Opt, AssignedParametersAreLoadedIntoTheirRegisters) {
  set_parameters({"a", "s"});
  var_desc *a = reg_param("a", R_A);
  var_desc *s = stack_param("s");
  use(a, 3);
  use(s, 2);
  ret(a);
  debug_mask = DEBUG_REGS_SIMPLE;
  ::testing::internal::CaptureStdout();
  optimize(OPT_REGS, function);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(a->reg, r(16));
  EXPECT_EQ(s->reg, r(17));
  EXPECT_NE(out.find("Assigned <a>("), std::string::npos) << out;
  EXPECT_NE(out.find(") to r16,7\n"), std::string::npos) << out;  // 3 adds and the return
  EXPECT_NE(out.find("a->r16(a)\n"), std::string::npos) << out;
  std::string d = dump();
  // The target r16 is allocated inside the bracket of the arrival register, so both are reserved
  // while the move runs. The stack parameter follows and needs no arrival bracket.
  EXPECT_EQ(d.substr(0, d.find("\tadd")),
            "\tallocreg strange a\n"
            "\tallocreg strange r16\n"
            "\tmove int a->0r16(a):r16 size=2\n"
            "\tfreereg strange a\n"
            "\tallocreg strange r17\n"
            "\tmove int 0+-1(FP)(s):r17->0r17(s):r17 size=2\n")
      << d;
  machine m;
  m.reg[R_A] = "a";
  // A stack parameter starts in memory, where its load must find it.
  m.mem[s] = "s";
  m.run(first_ic);
  EXPECT_EQ(m.reg[r(16)], "a");
  EXPECT_EQ(m.reg[r(17)], "s");
}

// ---- the driver --------------------------------------------------------------------------

TEST_F(Opt, DirectCallsGetTheirCalleeAsOnlyTarget) {
  var_desc *g = add_var("g", fn_type(), SC_EXTERN, nullptr);
  var_desc *fp = local("fp", T_NPOINTER);
  fp->vtyp->next = fn_type();
  emit(IC_CALL, var_op(g), operand{}, operand{}, T_INT);
  operand through = var_op(fp);
  through.flags |= DREFOBJ;
  emit(IC_CALL, through, operand{}, operand{}, T_INT);
  optimize(0, function);
  // The function has no parameters, so nothing is loaded in front and the first IC is still the
  // direct call.
  ASSERT_EQ(first_ic->call_cnt, 1);
  EXPECT_EQ(first_ic->call_list[0].v, g);
  EXPECT_EQ(first_ic->call_list[0].flags, 0);
  // The call through fp has no known target, so its list stays empty.
  EXPECT_EQ(first_ic->next->call_cnt, 0);
  EXPECT_NE(dump().find("=> g\n"), std::string::npos);
}

TEST_F(Opt, OptimizingMasksRunTheSetUpStepsAndThePassLoopHook) {
  // The hooks are lambdas without captures, so they can reach only static variables, which are
  // reset by hand because they outlive a run of the test.
  static int64_t seen_mask;
  static int pass_loops;
  seen_mask = 0;
  pass_loops = 0;
  max_opt_passes = 30;
  opt_hook.label_counter = [] { return 77; };
  function->vattr = const_cast<char *>("taskprio(3)");
  optimize(OPT_ON | OPT_GLOBAL, function);
  EXPECT_EQ(max_opt_passes, 30);
  EXPECT_EQ(opt_state.label_base, 77);
  EXPECT_TRUE(opt_state.taskprio);
  opt_hook.pass_loop = [](int64_t mask, var_desc *) {
    seen_mask = mask;
    pass_loops++;
  };
  function->vattr = nullptr;
  optimize(OPT_ON | OPT_REGS, function);
  // The first mask contained OPT_GLOBAL and left the limit at 30; this one lacks it and lowers the
  // limit to a single pass.
  EXPECT_EQ(max_opt_passes, 1);  // stays 1 for the rest of the run
  EXPECT_EQ(seen_mask, OPT_ON | OPT_REGS);
  EXPECT_EQ(pass_loops, 1);
  EXPECT_FALSE(opt_state.taskprio);
  // The load insertion before the pass loop belongs to OPT_CSE.
  static int loads;
  loads = 0;
  opt_hook.insert_loads = [] { loads++; };
  optimize(OPT_ON, function);
  EXPECT_EQ(loads, 0);
  optimize(OPT_ON | OPT_CSE, function);
  EXPECT_EQ(loads, 1);
  // OPT_CSE without OPT_ON must not reach the hook, so the count stays at 1.
  optimize(OPT_CSE, function);  // no optimizer at all
  EXPECT_EQ(loads, 1);
  // Neither SetUp nor TearDown restores this global, so later tests depend on it being put back
  // here.
  max_opt_passes = 30;
}

TEST_F(Opt, TheOptimizingPathLoadsRegisterParametersIntoTheirSlots) {
  set_parameters({"a"});
  var_desc *a = reg_param("a", R_A);
  ret(a);
  disable_mask = 4096;  // no register of its own from the global allocation
  optimize(OPT_ON | OPT_REGS | OPT_GLOBAL, function);
  disable_mask = 0;
  machine m;
  m.reg[R_A] = "a";
  m.run(first_ic);
  EXPECT_EQ(m.mem[a], "a");
  EXPECT_EQ(a->reg, -R_A);
}

TEST_F(Opt, ANullFunctionIsAnInternalError) {
  // The call runs in a child process, because the internal error ends the program with status 1;
  // the pattern is matched against its error output.
  EXPECT_EXIT(optimize(0, nullptr), testing::ExitedWithCode(1), "internal error 0 in line [0-9]+ of file opt.c");
}

}  // namespace
