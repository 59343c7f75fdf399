// Copy propagation on IC lists built by hand: what each case becomes, the
// copy numbering, available copies over a join and the traces.
#include <functional>
#include <string>

#include "../opt_passes/ic_fixture.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/cp.h"
#include "opt/flow.h"

namespace {

// Each test builds a short list, has the variables and then the copies numbered, and compares the
// rewritten list and the result of the propagation. The steps must run in the order that analyse()
// and propagate() give them.
class CopyProp : public IcFixture {
 protected:
  void TearDown() override {
    // The tables go in reverse order of their making: copies, alias lists, flow graph, variable
    // tables. Clearing graph afterwards lets a test call TearDown itself before the framework does
    // so again.
    free_copies();
    if (graph) {
      free_alias(graph);
      free_flowgraph(graph);
    }
    graph = nullptr;
    release_variable_tables();
    static_cse = saved_static_cse;
    IcFixture::TearDown();
  }
  void analyse() {
    // The numbering comes first because the later analyses refer to variables by their index.
    num_vars();
    graph = construct_flowgraph();
    create_alias(graph, OPT_ON | OPT_CSE | OPT_GLOBAL);
  }
  int propagate(bool global) {
    analyse();
    num_copies();
    // Availability across blocks is computed only for the global form; the local form works
    // without it.
    if (global) available_copies(graph);
    // A result of 0 means that nothing changed. Replacing a use gives 1, and turning a dereference
    // into the variable itself gives 3.
    return copy_propagation(graph, global);
  }
  flowgraph *graph = nullptr;
  // The initializer runs when the fixture is constructed, before a test body can change the
  // setting.
  bool saved_static_cse = static_cse;
};

struct cp_case {
  const char *what;
  bool global;
  std::function<void(CopyProp &)> build;
  const char *after;
  int result;
};

const cp_case cp_cases[] = {
    {"a use of the copy becomes a use of its source", false,
     [](CopyProp &t) {
       // The order of declaration fixes the frame offsets in the expected text: a at 0, t at 2, b
       // at 4. The copy to t remains, as deleting it is not the task of this pass.
       var_desc *a = t.local("a"), *tmp = t.local("t"), *b = t.local("b");
       t.move(t.var(a), t.var(tmp));
       t.ic(IC_ADD, T_INT, t.var(tmp), t.c(1), t.var(b));
     },
     "\tmove int 0+0(FP)(a)->0+2(FP)(t) size=2\n\tadd int 0+0(FP)(a),#I1->0+4(FP)(b)\n", 1},
    {"not after the source changed", false,
     [](CopyProp &t) {
       // After the constant is stored, t still holds the old value of a, so reading a instead
       // would give 1.
       var_desc *a = t.local("a"), *tmp = t.local("t"), *b = t.local("b");
       t.move(t.var(a), t.var(tmp));
       t.move(t.c(1), t.var(a));
       t.ic(IC_ADD, T_INT, t.var(tmp), t.c(1), t.var(b));
     },
     "\tmove int 0+0(FP)(a)->0+2(FP)(t) size=2\n\tmove int #I1->0+0(FP)(a) size=2\n"
     "\tadd int 0+2(FP)(t),#I1->0+4(FP)(b)\n",
     0},
    {"a copied pointer is dereferenced through its source", false,
     [](CopyProp &t) {
       // The pointer inside the dereference is replaced, not the object that is read.
       var_desc *p = t.local_pointer("p"), *q = t.local_pointer("q"), *x = t.local("x");
       t.move(t.var(q), t.var(p), T_NPOINTER);
       t.move(t.dref(p), t.var(x));
     },
     "\tmove near-pointer 0+2(FP)(q)->0+0(FP)(p) size=2\n\tmove int ([near-pointer]0+2(FP)(q))->0+4(FP)(x) size=2\n", 1},
    {"a dereference of a copied address becomes the variable", false,
     [](CopyProp &t) {
       // Since p holds the address of y, the read through p is a plain read of y and no pointer is
       // needed.
       var_desc *p = t.local_pointer("p"), *y = t.local("y"), *x = t.local("x");
       t.move(t.address(y), t.var(p), T_NPOINTER);
       t.move(t.dref(p), t.var(x));
     },
     "\tmove near-pointer #0+2(FP)(y)->0+0(FP)(p) size=2\n\tmove int 0+2(FP)(y)->0+4(FP)(x) size=2\n", 3},
    {"a char read through a copied address stays a dereference", false,
     [](CopyProp &t) {
       // The access is a char but y is an int, so the variable cannot simply take the place of the
       // dereference.
       var_desc *p = t.local_pointer("p", T_CHAR), *y = t.local("y"), *x = t.local("x", T_CHAR);
       t.move(t.address(y), t.var(p), T_NPOINTER);
       t.move(t.dref(p), t.var(x), T_CHAR);
     },
     "\tmove near-pointer #0+2(FP)(y)->0+0(FP)(p) size=2\n\tmove char ([near-pointer]0+0(FP)(p))->0+4(FP)(x) size=1\n", 0},
    {"a partial copy is not used for a move of another size", false,
     [](CopyProp &t) {
       // The copy moves 4 bytes and the later read takes 2, so the sizes do not match and m stays.
       var_desc *l = t.local("l", T_LONG), *m = t.local("m", T_LONG), *k = t.local("k");
       t.move(t.var(l), t.var(m), T_LONG);
       t.move(t.var(m), t.var(k));
     },
     "\tmove long 0+0(FP)(l)->0+4(FP)(m) size=4\n\tmove int 0+4(FP)(m)->0+8(FP)(k) size=2\n", 0},
    {"a store through a pointer ends when a global it may reach is written", false,
     [](CopyProp &t) {
       // The global has the type that p points to, so the store to g may overwrite *p, and t can
       // no longer stand for it.
       var_desc *g = t.global("g", t.type(T_INT)), *p = t.local_pointer("p"), *tmp = t.local("t"),
                *x = t.local("x");
       t.move(t.var(tmp), t.dref(p));
       t.move(t.c(1), t.var(g));
       t.move(t.dref(p), t.var(x));
     },
     "\tmove int 0+2(FP)(t)->([near-pointer]0+0(FP)(p)) size=2\n\tmove int #I1->0+_g(g) size=2\n"
     "\tmove int ([near-pointer]0+0(FP)(p))->0+4(FP)(x) size=2\n",
     0},
    {"a copy available on both arms is used after the join", true,
     [](CopyProp &t) {
       // The copy is made before the branch, and the arm that is passed over or run changes only
       // c, so t equals a on both paths.
       var_desc *a = t.local("a"), *tmp = t.local("t"), *c = t.local("c"), *b = t.local("b");
       t.move(t.var(a), t.var(tmp));
       t.ic(IC_TEST, T_INT, t.var(c), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       t.move(t.c(3), t.var(c));
       t.label(1);
       t.ic(IC_ADD, T_INT, t.var(tmp), t.var(c), t.var(b));
     },
     "\tmove int 0+0(FP)(a)->0+2(FP)(t) size=2\n\ttest int 0+4(FP)(c)\n\tbeq L1\n\tmove int #I3->0+4(FP)(c) size=2\nL1\n"
     "\tadd int 0+0(FP)(a),0+4(FP)(c)->0+6(FP)(b)\n",
     1},
    {"a copy overwritten on one arm is not used after the join", true,
     [](CopyProp &t) {
       // On one path t equals a and on the other it equals c, so neither can replace it after the
       // join.
       var_desc *a = t.local("a"), *tmp = t.local("t"), *c = t.local("c"), *b = t.local("b");
       t.move(t.var(a), t.var(tmp));
       t.ic(IC_TEST, T_INT, t.var(c), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       t.move(t.var(c), t.var(tmp));
       t.label(1);
       t.ic(IC_ADD, T_INT, t.var(tmp), t.c(1), t.var(b));
     },
     "\tmove int 0+0(FP)(a)->0+2(FP)(t) size=2\n\ttest int 0+4(FP)(c)\n\tbeq L1\n\tmove int 0+4(FP)(c)->0+2(FP)(t) size=2\nL1\n"
     "\tadd int 0+2(FP)(t),#I1->0+6(FP)(b)\n",
     0},
};

TEST_F(CopyProp, EachCaseBecomesWhatItShould) {
  for (const cp_case &c : cp_cases) {
    SCOPED_TRACE(c.what);
    // Every case needs an empty list and frame offsets that start at 0 again.
    TearDown();
    SetUp();
    c.build(*this);
    EXPECT_EQ(propagate(c.global), c.result);
    EXPECT_EQ(dump_list(), c.after);
  }
}

TEST_F(CopyProp, AStaticSourceIsKeptWhenTheTargetLoadsStatics) {
  var_desc *s = global("s", type(T_INT), SC_STATIC), *t = local("t"), *b = local("b");
  move(var(s), var(t));
  ic(IC_ADD, T_INT, var(t), c(1), var(b));
  // The setting has to be in place before the analysis starts, which happens inside propagate().
  static_cse = true;
  EXPECT_EQ(propagate(false), 0);
  static_cse = false;
  TearDown();
  SetUp();
  // TearDown has discarded the symbols, so the old pointers must not be used and the list is built
  // anew.
  s = global("s", type(T_INT), SC_STATIC);
  t = local("t");
  b = local("b");
  move(var(s), var(t));
  ic(IC_ADD, T_INT, var(t), c(1), var(b));
  EXPECT_EQ(propagate(false), 1);
}

TEST_F(CopyProp, IdenticalCopiesShareANumber) {
  var_desc *a = local("a"), *t = local("t"), *u = local("u");
  IC *first = move(var(a), var(t));
  IC *other = move(var(a), var(u));
  IC *again = move(var(a), var(t));
  analyse();
  num_copies();
  // Three moves give two numbers, because the first and the last copy the same source to the same
  // target.
  EXPECT_EQ(cp_state.ccount, 2);
  EXPECT_EQ(first->copyindex, again->copyindex);
  EXPECT_NE(first->copyindex, other->copyindex);
  EXPECT_EQ(cp_state.clist[first->copyindex], again);  // the last one represents the number
}

TEST_F(CopyProp, TheLocalCycleRepeatsUntilNothingChangesAndCanBeSwitchedOff) {
  var_desc *a = local("a"), *t = local("t"), *u = local("u"), *b = local("b");
  move(var(a), var(t));
  move(var(t), var(u));
  ic(IC_ADD, T_INT, var(u), c(1), var(b));
  analyse();
  // Bit 128 makes the cycle return at once with 0, leaving the list as it was for the second call.
  disable_mask = 128;
  EXPECT_EQ(local_copy_cycle(graph), 0u);
  disable_mask = 0;
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  // The use of u leads through t back to a. The trace must show both results: a 1 for a round that
  // changed something and the 0 that ends the cycle.
  uint32_t r = local_copy_cycle(graph);
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(dump_list(), "\tmove int 0+0(FP)(a)->0+2(FP)(t) size=2\n\tmove int 0+0(FP)(a)->0+4(FP)(u) size=2\n"
                         "\tadd int 0+0(FP)(a),#I1->0+6(FP)(b)\n");
  for (const char *text : {"numerating copies loop1\n", "ccount=2, csize=4\n", "searching copies\n",
                           "can replace <t> by copy:\tmove int 0+0(FP)(a)->0+2(FP)(t) size=2\n",
                           "local copy propagation returned 1\n", "local copy propagation returned 0\n"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

}  // namespace
