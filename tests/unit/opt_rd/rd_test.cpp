// Reaching definitions and constant propagation on IC lists built by hand:
// what each case becomes, the definition sets behind it, warning 171 and
// the traces.
#include <functional>
#include <string>

#include "../opt_passes/ic_fixture.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/rd.h"
#include "supp/initlist.h"

namespace {

// Counts matches that may overlap, since each search starts one character after the previous
// match.
int message_count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
  return n;
}

// Builds the analyses that constant propagation depends on, runs one step of it and leaves the
// results in the graph and in rd_state for the test to examine. Tests that need a second run in
// the same body call TearDown() and SetUp() themselves, so the pair has to work repeatedly.
class ConstProp : public IcFixture {
 protected:
  void TearDown() override {
    free_defs();
    if (graph) {
      // The alias data goes first, because free_alias takes the graph that free_flowgraph then
      // releases.
      free_alias(graph);
      free_flowgraph(graph);
    }
    // Cleared so that a second TearDown, after a test that already called one by hand, does not
    // free the same graph twice.
    graph = nullptr;
    release_variable_tables();
    opt_state.mask = 0;
    IcFixture::TearDown();
  }
  // One propagation step of a pass under `mask`; returns its result.
  uint32_t propagate_under(int64_t mask) {
    // The mask is needed in two places: the global state here and the argument handed to the calls
    // below.
    opt_state.mask = mask;
    // The order matters: the variables are numbered first, the graph is built from the list, the
    // alias data is attached to that graph, and only then can the pass use all three.
    num_vars();
    graph = construct_flowgraph();
    create_alias(graph, mask);
    return constant_propagation_pass(graph, mask);
  }
  // Owned by the fixture and null until a test builds it; TearDown frees it.
  flowgraph *graph = nullptr;

 public:
  // Public because the case table below is defined outside the class. LOCAL confines propagation
  // to single blocks, while GLOBAL adds the definitions that arrive from other blocks.
  static constexpr int64_t LOCAL = OPT_ON | OPT_CONSTPROP;
  static constexpr int64_t GLOBAL = OPT_ON | OPT_CONSTPROP | OPT_GLOBAL;
};

// One row of the table: build fills an empty IC list, and the pass run under mask must then
// produce both the expected list and the expected return value.
struct rd_case {
  const char *what;
  int64_t mask;
  std::function<void(ConstProp &)> build;
  // In these texts the number before the plus sign is the offset inside the variable and the one
  // after it the variable's place in the frame: 1+0(FP)(x) is byte 1 of x, and 0+2(FP)(y) is the
  // start of y at frame offset 2.
  const char *after;  // the list after propagation and folding
  // The rows expect 0 when nothing is replaced, 1 when constants are, and 3 in the row where a
  // dereference is replaced as well as a constant.
  uint32_t result;
};

const rd_case rd_cases[] = {
    {"a constant in the block is folded", ConstProp::LOCAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x"), *y = t.local("y");
       t.move(t.c(5), t.var(x));
       // One step carries the value all the way: x is replaced by 5, 5 + 1 folds to 6 and the add
       // turns into a move, and the return then reads 6 in place of y.
       t.ic(IC_ADD, T_INT, t.var(x), t.c(1), t.var(y));
       t.ic(IC_SETRETURN, T_INT, t.var(y), t.none(), t.none());
     },
     "\tmove int #I5->0+0(FP)(x) size=2\n\tmove int #I6->0+2(FP)(y) size=2\n\tset-return int #I6\n", 1},
    {"a call may change a global", ConstProp::LOCAL,
     [](ConstProp &t) {
       var_desc *g = t.global("g", t.type(T_INT)), *f = t.global("f", t.type(T_FUNCTION, t.type(T_INT)));
       t.move(t.c(5), t.var(g));
       // The callee can write g, so the 5 stored before the call no longer describes what the
       // return reads.
       t.ic(IC_CALL, T_FUNCTION, t.var(f), t.none(), t.none());
       t.ic(IC_SETRETURN, T_INT, t.var(g), t.none(), t.none());
     },
     "\tmove int #I5->0+_g(g) size=2\n\tcall function 0+_f(f) size=0 =>(unknown)\n\tset-return int 0+_g(g)\n", 0},
    {"a byte written into the constant keeps the read", ConstProp::LOCAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x");
       t.move(t.c(0x1234), t.var(x));
       // 0x1234 is the 4660 in the expected list. This store replaces only byte 1 of x, so the int
       // read below is no longer 4660, and the pass does not assemble a new value from the two
       // stores.
       t.move(t.c(9, T_CHAR), t.var(x, 1), T_CHAR);
       t.ic(IC_SETRETURN, T_INT, t.var(x), t.none(), t.none());
     },
     "\tmove int #I4660->0+0(FP)(x) size=2\n\tmove char #C9->1+0(FP)(x) size=1\n\tset-return int 0+0(FP)(x)\n", 0},
    {"a write of another member leaves the constant", ConstProp::LOCAL,
     [](ConstProp &t) {
       type_desc *s = t.type(T_ARRAY, t.type(T_INT));
       // Two ints of 2 bytes each: the stores at offsets 0 and 2 do not overlap, so the second one
       // leaves the 1 at offset 0 valid for the return.
       s->size = 2;
       var_desc *v = t.local_of("v", s);
       t.move(t.c(1), t.var(v, 0));
       t.move(t.c(2), t.var(v, 2));
       t.ic(IC_SETRETURN, T_INT, t.var(v, 0), t.none(), t.none());
     },
     "\tmove int #I1->0+0(FP)(v) size=2\n\tmove int #I2->2+0(FP)(v) size=2\n\tset-return int #I1\n", 1},
    {"a dereference of a known address becomes the variable", ConstProp::LOCAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x"), *p = t.local_pointer("p");
       // Because p is known to hold the address of x, the store through p is rewritten as x = 3,
       // and that new definition in turn supplies the 3 for the return.
       t.ic(IC_ADDRESS, T_INT, t.var(x), t.none(), t.var(p), T_NPOINTER);
       t.move(t.c(3), t.dref(p));
       t.ic(IC_SETRETURN, T_INT, t.var(x), t.none(), t.none());
     },
     "\taddress-of int 0+0(FP)(x)->0+2(FP)(p) ptype=near-pointer\n\tmove int #I3->0+0(FP)(x) size=2\n"
     "\tset-return int #I3\n",
     3},
    {"a char access through the address stays a dereference", ConstProp::LOCAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x"), *p = t.local_pointer("p", T_CHAR);
       t.ic(IC_ADDRESS, T_INT, t.var(x), t.none(), t.var(p), T_NPOINTER);
       // The access is a char while x is an int, so the dereference is not exchanged for the
       // variable even though the address is known.
       t.move(t.c(3, T_CHAR), t.dref(p), T_CHAR);
     },
     "\taddress-of int 0+0(FP)(x)->0+2(FP)(p) ptype=near-pointer\n\tmove char #C3->([near-pointer]0+2(FP)(p)) size=1\n", 0},
    {"definitions agreeing over both arms", ConstProp::GLOBAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x"), *c = t.local("c");
       c->offset = -4;  // a parameter
       t.move(t.c(5), t.var(x));
       t.ic(IC_TEST, T_INT, t.var(c), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       // Two definitions of x reach L1, this one on the fall-through path and the first one when
       // the branch is taken. Both assign 5, so the read may be replaced.
       t.move(t.c(5), t.var(x));
       t.label(1);
       t.ic(IC_SETRETURN, T_INT, t.var(x), t.none(), t.none());
     },
     "\tmove int #I5->0+0(FP)(x) size=2\n\ttest int 0+-4(FP)(c)\n\tbeq L1\n\tmove int #I5->0+0(FP)(x) size=2\nL1\n"
     "\tset-return int #I5\n",
     1},
    {"definitions disagreeing over both arms", ConstProp::GLOBAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x"), *c = t.local("c");
       c->offset = -4;  // a parameter
       t.move(t.c(5), t.var(x));
       t.ic(IC_TEST, T_INT, t.var(c), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       // Here 5 arrives at L1 when the branch is taken and 6 when it is not, so no single constant
       // fits the read.
       t.move(t.c(6), t.var(x));
       t.label(1);
       t.ic(IC_SETRETURN, T_INT, t.var(x), t.none(), t.none());
     },
     "\tmove int #I5->0+0(FP)(x) size=2\n\ttest int 0+-4(FP)(c)\n\tbeq L1\n\tmove int #I6->0+0(FP)(x) size=2\nL1\n"
     "\tset-return int 0+0(FP)(x)\n",
     0},
    {"a parameter set in one arm keeps its incoming value in the other", ConstProp::GLOBAL,
     [](ConstProp &t) {
       var_desc *a = t.local("a"), *c = t.local("c");
       a->offset = -2;
       c->offset = -4;
       t.ic(IC_TEST, T_INT, t.var(c), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       // The 6 is the only assignment to a in the list, yet when the branch is taken a still holds
       // what the caller passed. Replacing the read by 6 would be wrong on that path.
       t.move(t.c(6), t.var(a));
       t.label(1);
       t.ic(IC_SETRETURN, T_INT, t.var(a), t.none(), t.none());
     },
     "\ttest int 0+-4(FP)(c)\n\tbeq L1\n\tmove int #I6->0+-2(FP)(a) size=2\nL1\n\tset-return int 0+-2(FP)(a)\n", 0},
    {"a constant set before a loop and changed in it", ConstProp::GLOBAL,
     [](ConstProp &t) {
       var_desc *x = t.local("x"), *c = t.local("c");
       c->offset = -4;  // a parameter
       t.move(t.c(1), t.var(x));
       t.label(1);
       // The first time round x is 1, but the back edge brings in the result of this add, so later
       // rounds see 3, 5 and so on. Folding it to 3 would break every round after the first.
       t.ic(IC_ADD, T_INT, t.var(x), t.c(2), t.var(x));
       t.ic(IC_TEST, T_INT, t.var(c), t.none(), t.none());
       t.branch(IC_BNE, 1);
       t.ic(IC_SETRETURN, T_INT, t.var(x), t.none(), t.none());
     },
     "\tmove int #I1->0+0(FP)(x) size=2\nL1\n\tadd int 0+0(FP)(x),#I2->0+0(FP)(x)\n\ttest int 0+-4(FP)(c)\n\tbne L1\n"
     "\tset-return int 0+0(FP)(x)\n",
     0},
};

TEST_F(ConstProp, EachCaseBecomesWhatItShould) {
  for (const rd_case &c : rd_cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once before the body, so each case tears that state down
    // and starts with an empty list. The framework's own TearDown cleans up after the last case.
    TearDown();
    SetUp();
    c.build(*this);
    EXPECT_EQ(propagate_under(c.mask), c.result);
    EXPECT_EQ(dump_list(), c.after);
  }
}

TEST_F(ConstProp, ReplacementsCanBeSwitchedOff) {
  var_desc *x = local("x"), *y = local("y");
  move(c(5), var(x));
  ic(IC_ADD, T_INT, var(x), c(1), var(y));
  // The ICs match the first ones of the table's folding case, which returns 1; with this bit set
  // neither the read of x nor the add may change.
  disable_mask = 8;
  EXPECT_EQ(propagate_under(LOCAL), 0u);
  EXPECT_EQ(dump_list(), "\tmove int #I5->0+0(FP)(x) size=2\n\tadd int 0+0(FP)(x),#I1->0+2(FP)(y)\n");
}

TEST_F(ConstProp, DisablingReachingDefinitionsKeepsPropagationInBlocks) {
  var_desc *x = local("x"), *k = local("k");
  move(c(5), var(x));
  ic(IC_TEST, T_INT, var(k), none(), none());
  branch(IC_BEQ, 1);
  // The label starts a new block, so the 5 reaches the return only through the definition sets,
  // which bit 4 of disable_mask turns off. With blocks looked at singly nothing is replaced,
  // although the mask asks for global work.
  label(1);
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  disable_mask = 4;
  EXPECT_EQ(propagate_under(GLOBAL), 0u);
  disable_mask = 0;
}

TEST_F(ConstProp, AVolatileVariableIsNeverReplaced) {
  // A volatile object may change between the store and the read, so the read has to stay even with
  // the constant right before it in the block.
  var_desc *x = local("x", T_INT | Q_VOLATILE), *y = local("y");
  move(c(5), var(x));
  ic(IC_ADD, T_INT, var(x), c(1), var(y));
  EXPECT_EQ(propagate_under(LOCAL), 0u);
}

TEST_F(ConstProp, AConstTableIsReadFromItsInitializer) {
  type_desc *t = type(T_ARRAY, type(T_INT | Q_CONST));
  t->size = 3;
  InitEntry *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry) * 3));
  // The entries hold 1, 2 and 3 for the indexes 0 to 2 and are chained through their last field,
  // which is null in the final entry. They share one allocation, so a single myfree releases them.
  for (int i = 0; i < 3; i++) e[i] = InitEntry{make_int_constant(i + 1, T_INT), nullptr, i, nullptr, i < 2 ? &e[i + 1] : nullptr};
  var_desc *table = global("table", t, SC_STATIC);
  table->clist = e;
  // The offset is in bytes: with 2-byte ints, offset 2 is the element with index 1, whose value is
  // 2.
  ic(IC_SETRETURN, T_INT, var(table, 2), none(), none());
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  uint32_t r = propagate_under(LOCAL);
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(dump_list(), "\tset-return int #I2\n");
  EXPECT_NE(out.find("using static initializer (new version)\n"), std::string::npos) << out;
  // The entries belong to the test, so they are detached from the variable before they are freed
  // and the fixture's clean-up cannot reach them.
  table->clist = nullptr;
  myfree(e);
}

TEST_F(ConstProp, AReadBeforeAnyDefinitionWarnsOnceAndOnlyGlobally) {
  var_desc *y = local("y"), *a = local("a"), *z = local("z");
  a->offset = -2;  // a parameter
  // y is never assigned and is read here and again in the next IC, yet only one warning may
  // appear. a is not reported, because its negative offset marks it as a parameter.
  ic(IC_ADD, T_INT, var(y), var(a), var(z));
  ic(IC_ADD, T_INT, var(y), var(z), var(z));
  ::testing::internal::CaptureStderr();
  propagate_under(LOCAL);
  std::string local_messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(local_messages, "");
  // The first run has already processed this list, so the global run starts from a fresh one. The
  // variables must be created again as well, since the old pointers belong to the state just torn
  // down.
  TearDown();
  SetUp();
  y = local("y");
  a = local("a");
  a->offset = -2;
  z = local("z");
  ic(IC_ADD, T_INT, var(y), var(a), var(z));
  ic(IC_ADD, T_INT, var(y), var(z), var(z));
  ::testing::internal::CaptureStderr();
  propagate_under(GLOBAL);
  std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(message_count(messages, "warning 171"), 1) << messages;
  EXPECT_NE(messages.find("var <y> is used before defined"), std::string::npos) << messages;
}

TEST_F(ConstProp, TheContainerReadOfABitFieldStoreDoesNotWarn) {
  // s.a = 1 into a fresh struct: the container is masked and written back
  // with the field; a plain read of y warns as before.
  var_desc *s = local("s"), *t = local("t"), *y = local("y");
  // -8 clears the low three bits and keeps the rest, and the next IC puts the field value 1 into
  // them and writes s back. This read of s comes before any store to s, but it only preserves the
  // neighbouring bits.
  ic(IC_AND, T_INT, var(s), c(-8), var(t));
  ic(IC_OR, T_INT, var(t), c(1), var(s));
  // The same mask applied to y is not followed by a store back into y, so this one counts as a
  // genuine read of an undefined variable.
  ic(IC_AND, T_INT, var(y), c(-8), var(t));
  ic(IC_ADD, T_INT, var(s), var(t), var(t));
  ic(IC_SETRETURN, T_INT, var(t), none(), none());
  ::testing::internal::CaptureStderr();
  propagate_under(GLOBAL);
  std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages.find("var <s>"), std::string::npos) << messages;
  EXPECT_NE(messages.find("var <y> is used before defined"), std::string::npos) << messages;
}

TEST_F(ConstProp, AStoreThroughAMovedPointerLeavesTheEarlierStoreAsACandidate) {
  // With points-to sets the second store cannot reach x; x's only
  // definition (the first store) still reaches, so nothing warns.
  var_desc *g = global("g", type(T_INT)), *x = local("x"), *a = local("a"), *p = local_pointer("p");
  a->offset = -2;
  move(address(x), var(p), T_NPOINTER);
  // At this point p holds the address of x, so this store defines x with the value of a. That
  // value is not a constant, so the return keeps reading x.
  move(var(a), dref(p));
  move(address(g), var(p), T_NPOINTER);
  // p has moved on to g, so this store becomes g = 1. Were it taken as a possible write to x, the
  // definition of x above would no longer be the only one.
  move(c(1), dref(p));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  ::testing::internal::CaptureStderr();
  propagate_under(GLOBAL | OPT_POINTS_TO);
  std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages, "");
  EXPECT_EQ(dump_list(), "\tmove near-pointer #0+0(FP)(x)->0+4(FP)(p) size=2\n\tmove int 0+-2(FP)(a)->0+0(FP)(x) size=2\n"
                         "\tmove near-pointer #0+_g(g)->0+4(FP)(p) size=2\n\tmove int #I1->0+_g(g) size=2\n"
                         "\tset-return int 0+0(FP)(x)\n");
}

TEST_F(ConstProp, TracesNameTheReplacementsAndTheSets) {
  var_desc *x = local("x"), *y = local("y");
  move(c(5), var(x));
  ic(IC_ADD, T_INT, var(x), c(1), var(y));
  debug_mask = 1024 | 2048 | 4096;
  ::testing::internal::CaptureStdout();
  propagate_under(LOCAL);
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  // Each text is looked for from the start of the output, so the order of this list says nothing
  // about the order of the trace.
  for (const char *text : {"numerating definitions\n", "2 definitions, dsize=4\n", "trying constant propagation\n",
                           "Def  1: \tmove int #I5->0+0(FP)(x) size=2\n", " kills:\n  (ud)\tmove int #I5",
                           "propagate(cponly=1) <x>(", "by constant\n", "folding IC:\n", "becomes\n",
                           "  1:\tmove int #I5->0+0(FP)(x) size=2\n"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

TEST_F(ConstProp, DefinitionsOfOneVariableKillEachOther) {
  var_desc *x = local("x");
  move(c(1), var(x));
  move(c(2), var(x));
  move(c(3, T_CHAR), var(x, 1), T_CHAR);
  // The steps of propagate_under are done by hand and stop at num_defs, so the sets can be
  // inspected without the propagation pass rewriting the list.
  num_vars();
  graph = construct_flowgraph();
  create_alias(graph, GLOBAL);
  num_defs();
  // The checks below rely on this count. Definitions are numbered from 1 in list order; bit d
  // stands for definition d, and bit d + 3 for the same definition when it may have been
  // overwritten in part.
  ASSERT_EQ(rd_state.dcount, 3u);
  // x = 2 kills x = 1 entirely; the byte write only makes both unsure.
  EXPECT_TRUE(bvtest(rd_state.kill[2], 1));
  // x = 2 covers all of x, so x = 1 does not survive even as an unsure definition.
  EXPECT_FALSE(bvtest(rd_state.gen[2], 1 + 3));
  EXPECT_FALSE(bvtest(rd_state.kill[3], 2));
  EXPECT_TRUE(bvtest(rd_state.gen[3], 2 + 3));
  reaching_defs(graph);
  // The list has no branches, so the set at the end of this block describes the end of the
  // function: the byte store reaches it for certain, x = 2 only as unsure, and x = 1 not as a
  // certain definition.
  EXPECT_TRUE(bvtest(graph->rd_out, 3));
  EXPECT_TRUE(bvtest(graph->rd_out, 2 + 3));
  EXPECT_FALSE(bvtest(graph->rd_out, 1));
}

}  // namespace
