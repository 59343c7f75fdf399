// Global register allocation on small IC lists built by hand: which
// variables get registers, the rewritten operands, the loads and saves at
// block boundaries, and the traces.
#include <initializer_list>
#include <regex>
#include <string>

#include "../opt_passes/ic_fixture.h"
#include "frontend/declaration_symbols.h"
#include "opt/av.h"
#include "opt/opt.h"
#include "opt/regs.h"

namespace {

// Runs global register allocation on a list built by the test and returns either the rewritten
// list or the trace. The table regsa, which marks registers as taken, is global, so it is copied
// before each test and put back afterwards.
class GlobalRegs : public IcFixture {
 protected:
  void TearDown() override {
    release_variable_tables();
    // Register numbers run up to and including MAXR, which is why the copy has MAXR + 1 elements.
    for (int r = 0; r <= MAXR; r++) regsa[r] = saved_regsa[r];
    IcFixture::TearDown();
  }
  void SetUp() override {
    IcFixture::SetUp();
    for (int r = 0; r <= MAXR; r++) saved_regsa[r] = regsa[r];
  }
  // The disable bits go in as an argument of their own, so a test can switch the allocation off
  // without touching the option mask.
  std::string allocated(int64_t disable = 0) {
    global_register_allocation(OPT_REGS | OPT_ON, disable);
    return dump_list();
  }
  // Tracing is on only during the allocation, and the captured text is returned in place of the
  // list.
  std::string traced(int64_t bits) {
    debug_mask = bits;
    ::testing::internal::CaptureStdout();
    global_register_allocation(OPT_REGS | OPT_ON, 0);
    debug_mask = 0;
    return ::testing::internal::GetCapturedStdout();
  }
  // Reserves every register that is preserved across calls.
  static void reserve_preserved() {
    for (int r = 1; r <= MAXR; r++)
      if (!regscratch[r]) regsa[r] = 1;
  }
  var_desc *callee() { return global("g", type(T_FUNCTION, type(T_INT))); }
  void call(var_desc *f) { ic(IC_CALL, T_FUNCTION, var(f), none(), none()); }
  int saved_regsa[MAXR + 1] = {};
};

bool contains(const std::string &s, const std::string &what) { return s.find(what) != std::string::npos; }

// Matches a register operand such as 0r16(x), or a pair such as 0r0/r1(x), but not a memory
// operand like 0+0(FP)(x). Tests can thus ask whether a variable got a register without fixing
// which one.
bool in_register(const std::string &list, const char *name) {
  return std::regex_search(list, std::regex(std::string("0r[0-9]+(/r[0-9]+)?\\(") + name + "\\)"));
}

bool in_order(const std::string &s, std::initializer_list<const char *> texts) {
  size_t at = 0;
  for (const char *t : texts) {
    size_t p = s.find(t, at);
    if (p == std::string::npos) return false;
    // Only one character is skipped after a match, so neighbouring texts may overlap.
    at = p + 1;
  }
  return true;
}

TEST_F(GlobalRegs, LoopCounterLivesInARegisterWithoutLoads) {
  var_desc *i = local("i");
  int loop = new_label();  // the loop's header and footer take the next numbers
  move(c(0), var(i));
  label(loop);
  ic(IC_ADD, T_INT, var(i), c(1), var(i));
  ic(IC_COMPARE, T_INT, var(i), c(10), none());
  branch(IC_BLT, loop);
  ic(IC_SETRETURN, T_INT, var(i), none(), none());
  std::string out = allocated();
  std::string body = "L" + std::to_string(loop) +
                     "\n\tadd int 0r0(i),#I1->0r0(i)\n\tcompare int 0r0(i),#I10\n\tblt L" + std::to_string(loop) + "\n";
  EXPECT_TRUE(contains(out, "\tallocreg strange r0\n\tmove int #I0->0r0(i) size=2\n")) << out;
  EXPECT_TRUE(contains(out, body)) << out;
  EXPECT_TRUE(contains(out, "\tset-return int 0r0(i)\n")) << out;
  // The first access to i writes it, so its old value in memory is never needed; no operand may
  // refer to the frame slot, neither as a load nor as a store.
  EXPECT_FALSE(contains(out, "(FP)(i)")) << out;
}

// The first add reads x before anything has written it, so the register must first receive the
// value from the frame. That one load replaces seven memory operands: two in each add and one in
// the return.
TEST_F(GlobalRegs, AVariableReadBeforeItIsWrittenIsLoadedAtTheStart) {
  var_desc *x = local("x");
  ic(IC_ADD, T_INT, var(x), c(1), var(x));
  ic(IC_ADD, T_INT, var(x), c(2), var(x));
  ic(IC_ADD, T_INT, var(x), c(3), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  EXPECT_EQ(allocated(),
            "\tallocreg strange r0\n"
            "\tmove int 0+0(FP)(x)->0r0(x) size=2\n"
            "\tadd int 0r0(x),#I1->0r0(x)\n"
            "\tadd int 0r0(x),#I2->0r0(x)\n"
            "\tadd int 0r0(x),#I3->0r0(x)\n"
            "\tset-return int 0r0(x)\n");
}

// Variables the registers cannot serve stay in memory.
TEST_F(GlobalRegs, VariablesARegisterCannotHoldStayInMemory) {
  struct excluded {
    const char *what;
    // The cases are lambdas without captures, as the conversion to a plain function pointer
    // requires.
    void (*build)(GlobalRegs &t, var_desc *x);
  };
  const excluded cases[] = {
      {"address taken", [](GlobalRegs &, var_desc *x) {
         var_desc *p = local_pointer("p");
         ic(IC_ADDRESS, T_INT, var(x), none(), var(p), T_NPOINTER);
         // A store through p changes x in memory, where a copy of x held in a register would not
         // notice it.
         move(c(3), dref(p));
       }},
      {"part of a long", [](GlobalRegs &, var_desc *x) {
         // x becomes a long after its creation as an int, and the move below writes just the 2
         // bytes at offset 2, so x is accessed in pieces.
         x->vtyp->flags = T_LONG;
         move(c(1), var(x, 2));
       }},
      {"volatile", [](GlobalRegs &, var_desc *x) { x->vtyp->flags |= Q_VOLATILE; }},
  };
  for (const excluded &e : cases) {
    SCOPED_TRACE(e.what);
    TearDown();
    SetUp();
    var_desc *x = local("x");
    e.build(*this, x);
    // These uses are the same in every case, and the tests below show that even a single store and
    // return can earn a register. What keeps x in memory is therefore the part added by build.
    move(c(5), var(x));
    ic(IC_ADD, T_INT, var(x), c(1), var(x));
    ic(IC_SETRETURN, T_INT, var(x), none(), none());
    std::string out = allocated();
    EXPECT_FALSE(in_register(out, "x")) << out;
  }
}

TEST_F(GlobalRegs, DisableBitLeavesTheListAlone) {
  var_desc *x = local("x");
  move(c(5), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  // With this bit set the list must come back unchanged, without even an allocreg line.
  EXPECT_EQ(allocated(4096), "\tmove int #I5->0+0(FP)(x) size=2\n\tset-return int 0+0(FP)(x)\n");
}

TEST_F(GlobalRegs, ARegisterNamedByAnIcIsLeftAlone) {
  var_desc *x = local("x");
  // An IC that names a register claims it for the function, so x has to settle for another one and
  // not the r0 it gets elsewhere.
  ic(IC_ALLOCREG, 0, regs_detail::register_operand(8), none(), none());
  move(c(5), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = allocated();
  EXPECT_TRUE(in_register(out, "x")) << out;
  EXPECT_FALSE(contains(out, "r0(x)")) << out;
}

TEST_F(GlobalRegs, AVariableLiveAcrossACallTakesARegisterTheCallPreserves) {
  var_desc *x = local("x"), *g = callee();
  move(c(5), var(x));
  call(g);
  // The value must survive the call, and the eight adds contribute sixteen accesses to x, enough
  // to pay for saving and restoring a preserved register.
  for (int k = 0; k < 8; k++) ic(IC_ADD, T_INT, var(x), c(3), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = allocated();
  EXPECT_TRUE(contains(out, "r16(x)")) << out;
  EXPECT_FALSE(contains(out, "+0(FP)(x)")) << out;
}

// A preserved register costs its save in the prologue and its restore in the
// epilogue: a variable whose uses save less stays in memory.
TEST_F(GlobalRegs, APreservedRegisterMustPayForItsSave) {
  var_desc *x = local("x"), *g = callee();
  move(c(5), var(x));
  call(g);
  // With one store and one read of x, keeping it in a register saves less than the prologue and
  // epilogue would add.
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = allocated();
  EXPECT_FALSE(in_register(out, "x")) << out;
}

// With the preserved registers reserved, x gets a scratch register (its uses
// outweigh the save and reload around the call), which insert_saves stores
// before the call and loads after it.
TEST_F(GlobalRegs, AScratchRegisterIsSavedAroundACall) {
  reserve_preserved();
  var_desc *x = local("x"), *g = callee();
  move(c(1), var(x));
  for (int k = 0; k < 6; k++) ic(IC_ADD, T_INT, var(x), c(2), var(x));
  ic(IC_COMPARE, T_INT, var(x), c(0), none());
  // The branch jumps over the call, so only the path through L1 needs the save and the reload,
  // while the six adds on either side of it run on both paths.
  branch(IC_BEQ, 2);
  label(1);
  call(g);
  ic(IC_ADD, T_INT, var(x), c(3), var(x));
  label(2);
  for (int k = 0; k < 6; k++) ic(IC_ADD, T_INT, var(x), c(4), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = allocated();
  EXPECT_TRUE(contains(out, "\tmove int 0r0(x)->0+0(FP)(x) size=2\n\tcall function 0+_g(g)")) << out;
  // The reload stands directly after the call and ahead of L2. Both paths therefore arrive at L2
  // with x in r0, and the path that skips the call does no extra load.
  EXPECT_TRUE(contains(out, "=>(unknown)\n\tmove int 0+0(FP)(x)->0r0(x) size=2\n\tadd int 0r0(x),#I3->0r0(x)\nL2\n"))
      << out;
}

TEST_F(GlobalRegs, TracesNameTheStepsAndTheAssignment) {
  var_desc *x = local("x");
  move(c(5), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = traced(1024);
  // The text for the assignment ends at the opening bracket, so the test does not depend on the
  // number printed there.
  EXPECT_TRUE(in_order(out, {"assigning regs to function\n", "assigning regs to whole function\n",
                             "calculating approximate savings\n", "assigned (x),0(", "propagate register vars\n"}))
      << out;
  EXPECT_TRUE(contains(out, "assigned (x),0(")) << out;
  EXPECT_TRUE(contains(out, ") to r0, saving=")) << out;
  EXPECT_TRUE(contains(out, "propagate register vars\n")) << out;
}

TEST_F(GlobalRegs, DetailTracesShowTheSavingsAndTheBlockTables) {
  var_desc *x = local("x");
  move(c(5), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  std::string out = traced(8192);
  EXPECT_TRUE(contains(out, "(x),0(best=")) << out;
  EXPECT_TRUE(contains(out, "0: (x),0(best=")) << out;
  // The whole list is one block without labels or branches, so its table is the one for block 1.
  EXPECT_TRUE(contains(out, "block 1:\n(x),0(")) << out;
}

}  // namespace
