// Variable numbering, change and use lists, liveness and dead assignments on
// small IC lists built by hand.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ic_fixture.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/flow.h"

namespace {

// Each test builds a list by hand, runs the analyses in the order of a pass and looks at what they
// attach to the ICs, the variables and the blocks. Change and use lists are compared as sets of
// names, in which "*p" stands for the object p points to and "p" for the pointer itself.
class Analyses : public IcFixture {
 protected:
  void TearDown() override {
    debug_mask = 0;
    // A test that only numbers its variables has no graph, and then there are no lists to free
    // either.
    if (graph) {
      free_alias(graph);
      free_flowgraph(graph);
    }
    graph = nullptr;
    release_variable_tables();
    IcFixture::TearDown();
  }
  // Numbering, flow graph and lists as a pass builds them.
  void analyse() {
    num_vars();
    graph = construct_flowgraph();
    create_alias(graph, 0);
  }
  void liveness() {
    analyse();
    // Liveness reads the change and use lists, so analyse() has to run first.
    active_vars(graph);
  }
  // A set hides the order of the entries and any duplicates, so the tests fix which objects are
  // listed but not how.
  static std::set<std::string> names(const varlist *l, int n) {
    std::set<std::string> s;
    for (int i = 0; i < n; i++) s.insert(std::string(l[i].flags & DREFOBJ ? "*" : "") + l[i].v->identifier);
    return s;
  }
  static std::set<std::string> changes(const IC *p) { return names(p->change_list, p->change_cnt); }
  static std::set<std::string> uses(const IC *p) { return names(p->use_list, p->use_cnt); }
  flowgraph *graph = nullptr;
};

using names_t = std::set<std::string>;

// ---- numbering ---------------------------------------------------------------------------

TEST_F(Analyses, DereferencedPointersComeFirstAndHaveObjects) {
  var_desc *x = local("x"), *p = local_pointer("p"), *q = local_pointer("q");
  move(var(x), var(local("y")));
  move(var(p), var(q));          // q is copied from the dereferenced p
  move(c(1), dref(p));
  ic(IC_ADDRESS, T_INT, var(x), none(), var(local_pointer("r")), T_NPOINTER);
  num_vars();
  EXPECT_EQ(av_state.dref_count, 2);
  EXPECT_LT(variable_index(p), 2);
  EXPECT_LT(variable_index(q), 2);
  // The list names five variables, x, y, p, q and r, and two of them have an object of their own.
  EXPECT_EQ(av_state.var_count, 5 + 2);
  // Objects are numbered after all variables, in the order of their pointers: with 7 entries, a
  // pointer at index 0 has its object at 0 + 7 - 2 = 5.
  EXPECT_EQ(entry_bit(p, DREFOBJ), variable_index(p) + av_state.var_count - 2);
  EXPECT_TRUE(x->flags & V_ADDRESS_TAKEN);
  EXPECT_TRUE(bvtest(av_state.address_set, size_t(variable_index(x))));
  // What p points to may be a global object, so it counts as global, while x remains a local even
  // though its address is taken.
  EXPECT_TRUE(bvtest(av_state.global_set, size_t(entry_bit(p, DREFOBJ))));
  EXPECT_FALSE(bvtest(av_state.global_set, size_t(variable_index(x))));
}

TEST_F(Analyses, AccessWithAnotherTypeIsFlagged) {
  var_desc *p = local_pointer("p", T_INT), *l = local("l", T_LONG), *y = local("y");
  // The char store through an int pointer sets the flag for the object, not for the pointer.
  move(c(1, T_CHAR), dref(p), T_CHAR);
  // The move reads l as an int although it is a long; y is written with its own type and stays
  // unflagged.
  move(var(l), var(y));
  num_vars();
  EXPECT_TRUE(p->flags & V_OTHER_TYPE_DREF);
  EXPECT_TRUE(l->flags & V_OTHER_TYPE_ACCESS);
  EXPECT_FALSE(y->flags & V_OTHER_TYPE_ACCESS);
}

// ---- change and use lists ------------------------------------------------------------------

TEST_F(Analyses, StoreThroughAnIntPointerSparesOtherTypes) {
  var_desc *gi = global("gi", type(T_INT)), *gf = global("gf", type(T_FLOAT));
  var_desc *p = local_pointer("p");
  // The globals must occur in the list to be numbered; otherwise the store could not list them at
  // all.
  move(var(gi), var(local("a")));
  move(var(gf), var(local("b")), T_FLOAT);
  IC *store = move(c(1), dref(p));
  analyse();
  EXPECT_EQ(changes(store), (names_t{"*p", "gi"}));
  // The store reads the pointer to find its target, but not the old value of the object.
  EXPECT_EQ(uses(store), (names_t{"p"}));
}

TEST_F(Analyses, WithoutTypeBasedAliasingAStoreReachesEveryType) {
  var_desc *gi = global("gi", type(T_INT)), *gf = global("gf", type(T_FLOAT));
  var_desc *p = local_pointer("p");
  move(var(gi), var(local("a")));
  move(var(gf), var(local("b")), T_FLOAT);
  IC *store = move(c(1), dref(p));
  // The lists are built under this setting, so it has to be set before analyse().
  no_alias_opt = true;
  analyse();
  EXPECT_EQ(changes(store), (names_t{"*p", "gi", "gf"}));
}

TEST_F(Analyses, AStoreThroughACharPointerReachesEverything) {
  var_desc *gf = global("gf", type(T_FLOAT)), *s = global("s", type(T_INT), SC_STATIC);
  var_desc *p = local_pointer("p", T_CHAR), *q = local_pointer("q", T_FLOAT), *x = local("x");
  move(var(gf), var(local("b")), T_FLOAT);
  move(var(s), var(local("a")));
  // Taking the address of x brings it within reach of the store; a, b and r are locals without
  // this and stay out of the set.
  move(address(x), var(local_pointer("r")), T_NPOINTER);
  move(c(0, T_FLOAT), dref(q), T_FLOAT);
  IC *store = move(c(1, T_CHAR), dref(p), T_CHAR);
  analyse();
  EXPECT_EQ(changes(store), (names_t{"*p", "*q", "gf", "s", "x"}));
}

TEST_F(Analyses, ReadsThroughPointersAndPlainReads) {
  var_desc *p = local_pointer("p"), *x = local("x"), *y = local("y");
  IC *add = ic(IC_ADD, T_INT, dref(p), var(x), var(y));
  IC *addr = ic(IC_ADDRESS, T_INT, var(x), none(), var(local_pointer("r")), T_NPOINTER);
  analyse();
  // Reading through p uses both the pointer and the object behind it.
  EXPECT_EQ(uses(add), (names_t{"p", "*p", "x"}));
  EXPECT_EQ(changes(add), (names_t{"y"}));
  EXPECT_EQ(uses(addr), names_t{});  // taking an address reads nothing
}

TEST_F(Analyses, ACallOfUnknownEffectTouchesEverythingShared) {
  var_desc *g = global("g", type(T_INT)), *f = global("f", type(T_FUNCTION, type(T_INT)));
  var_desc *p = local_pointer("p"), *x = local("x"), *y = local("y");
  move(var(g), var(y));
  // This puts x within the reach of the call, whereas y is touched by no pointer.
  move(address(x), var(p), T_NPOINTER);
  move(dref(p), var(y));
  IC *call = ic(IC_CALL, T_FUNCTION, var(f), none(), none());
  analyse();
  EXPECT_EQ(changes(call), (names_t{"*p", "g", "x", "f"}));
  EXPECT_TRUE(uses(call).count("g"));
  EXPECT_FALSE(uses(call).count("y"));  // a local whose address is not taken
}

TEST_F(Analyses, ACallWithAKnownWriteListChangesOnlyThose) {
  var_desc *g = global("g", type(T_INT)), *h = global("h", type(T_FLOAT));
  var_desc *f = global("f", type(T_FUNCTION, type(T_INT)));
  function_info *fi = fi_of(f);
  // The two flags declare the recorded lists complete. Without them the call would have to be
  // assumed to change more than g.
  fi->flags |= FI_ALL_MODS | FI_ALL_USES;
  fi_add_change(fi, g, T_INT);
  var_desc *y = local("y");
  move(var(g), var(y));
  move(var(h), var(local("z")), T_FLOAT);
  IC *call = ic(IC_CALL, T_FUNCTION, var(f), none(), none());
  analyse();
  EXPECT_EQ(changes(call), (names_t{"g"}));
  // No use was recorded, so the function itself is the only thing the call reads.
  EXPECT_EQ(uses(call), (names_t{"f"}));
  // The recorded lists are not used with disable bit 65536.
  free_alias(graph);
  disable_mask = 65536;
  create_alias(graph, 0);
  // With the bit set the call is treated like one of unknown effect, so h counts as changed
  // although the list names only g.
  EXPECT_TRUE(changes(call).count("h"));
}

// ---- points-to sets ---------------------------------------------------------------------

TEST_F(Analyses, PointsToNarrowsAStoreToTheObjectPointedTo) {
  var_desc *x = local("x"), *y = local("y"), *p = local_pointer("p");
  // This is the only value p receives, so with the points-to sets the store can reach x alone.
  move(address(x), var(p), T_NPOINTER);
  move(address(y), var(local_pointer("q")), T_NPOINTER);  // y's address is taken too
  IC *store = move(c(1), dref(p));
  num_vars();
  graph = construct_flowgraph();
  create_alias(graph, OPT_POINTS_TO);
  EXPECT_EQ(changes(store), (names_t{"*p", "x"}));
  // The lists hang on the ICs, so the old ones are freed before new ones are built for the same
  // graph.
  free_alias(graph);
  create_alias(graph, 0);  // without the sets: every int whose address is taken
  EXPECT_EQ(changes(store), (names_t{"*p", "x", "y"}));
}

TEST_F(Analyses, ACallThroughAPointerWithOneTargetBecomesDirect) {
  var_desc *f = global("f", type(T_FUNCTION, type(T_VOID)));
  var_desc *fp = local_pointer("fp", T_FUNCTION);
  // The pointer has a single possible value at the call, which makes the replacement possible.
  move(address(f), var(fp), T_NPOINTER);
  IC *call = ic(IC_CALL, T_FUNCTION, dref(fp), none(), none());
  num_vars();
  graph = construct_flowgraph();
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  create_alias(graph, OPT_POINTS_TO);
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  EXPECT_NE(out.find("replacing indirect call by single target:\n"), std::string::npos) << out;
  // The exact comparison proves that the dereference flag is gone, not merely that the variable
  // was exchanged.
  EXPECT_EQ(call->q1.flags, OP_VAR);
  EXPECT_EQ(call->q1.v, f);
  ASSERT_EQ(call->call_cnt, 1);
  EXPECT_EQ(call->call_list[0].v, f);
}

TEST_F(Analyses, APointerChangedInALoopPointsToEitherObject) {
  var_desc *x = local("x"), *y = local("y"), *z = local("z"), *p = local_pointer("p"), *n = local("n");
  // The address of z is taken but never given to p. Its absence from the result shows that the
  // sets were used and not the conservative lists.
  move(address(z), var(local_pointer("r")), T_NPOINTER);
  move(address(x), var(p), T_NPOINTER);
  label(1);
  IC *store = move(c(1), dref(p));
  // On the first turn the store writes x; over the back edge p arrives with the address of y, so
  // the set must join both.
  move(address(y), var(p), T_NPOINTER);
  ic(IC_TEST, T_INT, var(n), none(), none());
  branch(IC_BNE, 1);
  num_vars();
  graph = construct_flowgraph();
  create_alias(graph, OPT_POINTS_TO);
  EXPECT_EQ(changes(store), (names_t{"*p", "x", "y"}));
}

// Thousands of variables in many blocks would make the sets of every block
// enormous: the analysis is skipped and the lists stay conservative.
TEST_F(Analyses, PointsToGivesUpOnFunctionsWithHugeSets) {
  var_desc *x = local("x"), *y = local("y"), *p = local_pointer("p"), *n = local("n");
  move(address(x), var(p), T_NPOINTER);
  move(address(y), var(local_pointer("q")), T_NPOINTER);
  std::vector<std::string> names(4000);
  for (size_t i = 0; i < names.size(); i++) {
    names[i] = "v" + std::to_string(i);
    move(c(0), var(local(names[i].c_str())));
    // With i from 0 to 3999 this gives 80 branches, each of which ends a block. They jump to the
    // label directly behind them, so the blocks multiply without changing what is computed.
    if (i % 50 == 0) {
      ic(IC_TEST, T_INT, var(n), none(), none());
      branch(IC_BNE, int(i) + 1);
      label(int(i) + 1);
    }
  }
  IC *store = move(c(1), dref(p));
  num_vars();
  graph = construct_flowgraph();
  create_alias(graph, OPT_POINTS_TO);
  // Since p only ever holds the address of x, the y in this set shows that the points-to result
  // was not used.
  EXPECT_EQ(changes(store), (names_t{"*p", "x", "y"}));
}

// ---- liveness and dead assignments -------------------------------------------------------

TEST_F(Analyses, UnreadAssignmentsAreDeletedAndNamedComputationsReported) {
  var_desc *x = local("x"), *y = local("y"), *s = local("s");
  move(var(x), var(y));                          // y never read: silently
  ic(IC_ADD, T_INT, var(x), c(1), var(s));       // s never read: warning 170
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  liveness();
  // The warning must be switched on before the pass runs, as that is when it is reported.
  warn_handler("=170");  // off by default
  ::testing::internal::CaptureStderr();
  // The result is 1 although two ICs disappear: it tells that something changed, not how much.
  EXPECT_EQ(dead_assignments(graph), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dump_list(), "\tset-return int 0+0(FP)(x)\n");
  EXPECT_NE(err.find("warning 170"), std::string::npos) << err;
  EXPECT_NE(err.find("dead assignment to <s> eliminated"), std::string::npos) << err;
  EXPECT_EQ(err.find("<y>"), std::string::npos) << err;
}

TEST_F(Analyses, VolatileStoresAndGlobalsAtTheEndStay) {
  var_desc *v = local("v", T_INT | Q_VOLATILE), *g = global("g", type(T_INT)), *p = local_pointer("p");
  move(c(1), var(v), T_INT | Q_VOLATILE);
  move(c(2), var(g));
  move(c(3), dref(p));                          // *p may be a global object
  std::string before = dump_list();
  liveness();
  // Each store here has an effect that may be seen outside the function, so a missing read within
  // the list is no reason to delete it.
  EXPECT_EQ(dead_assignments(graph), 0);
  EXPECT_EQ(dump_list(), before);
}

TEST_F(Analyses, ASelfIncrementedCounterDiesWithItsIncrements) {
  var_desc *i = local("i"), *n = local("n");
  move(c(0), var(i));
  label(1);
  // The increment reads i again on the next turn, which keeps i live around the loop. It can go
  // only because this sole reader does nothing but feed i itself.
  ic(IC_ADD, T_INT, var(i), c(1), var(i));
  ic(IC_COMPARE, T_INT, var(n), c(0), none());
  branch(IC_BNE, 1);
  ic(IC_SETRETURN, T_INT, var(n), none(), none());
  liveness();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(dead_assignments(graph), 1);
  ::testing::internal::GetCapturedStderr();
  // The initial store and the increment have both gone, while the loop around them stays because
  // its test uses n.
  EXPECT_EQ(dump_list(), "L1\n\tcompare int 0+2(FP)(n),#I0\n\tbne L1\n\tset-return int 0+2(FP)(n)\n");
}

TEST_F(Analyses, APartialWriteDoesNotKillTheStructure) {
  type_desc *st = type(T_STRUCT);
  var_desc *s = local_of("s", st), *t = local_of("t", type(T_STRUCT));
  s->vtyp = st;
  operand four{};
  four.val.vmax = 4;
  ic(IC_MOVE, T_STRUCT, var(t), four, var(s));   // whole copy (size 4 assumed below)
  // The operand starts at offset 2 within s, so the bytes in front of it still come from the whole
  // copy.
  move(c(7), var(s, 2));                         // one member
  ic(IC_SETRETURN, T_INT, var(s), none(), none());
  liveness();
  // s is live before the member store: the whole copy stays.
  EXPECT_TRUE(bvtest(graph->av_in, size_t(variable_index(t))));
}

TEST_F(Analyses, PostIncrementReorderingMakesTheCopyDead) {
  var_desc *x = local("x"), *t = local("t"), *y = local("y");
  move(var(x), var(t));                                 // t = x
  ic(IC_ADD, T_INT, var(x), c(1), var(x));              // x = x + 1
  ic(IC_ADD, T_INT, var(t), c(5), var(y));              // y = t + 5
  ic(IC_SETRETURN, T_INT, var(y), none(), none());
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  liveness();
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  // Once y is computed ahead of the increment it can read x directly, and t is no longer needed.
  // With x = 3 both orders give y = 8 and leave x = 4.
  dead_assignments(graph);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("reorder post-op(q1):\n"), std::string::npos) << out;
  EXPECT_EQ(dump_list(),
            "\tadd int 0+0(FP)(x),#I5->0+4(FP)(y)\n"
            "\tadd int 0+0(FP)(x),#I1->0+0(FP)(x)\n"
            "\tset-return int 0+4(FP)(y)\n"
            "\tset-return int 0+0(FP)(x)\n");
}

TEST_F(Analyses, DeletionOffWithDisableBit1) {
  var_desc *x = local("x"), *y = local("y");
  move(var(x), var(y));
  // The move to y is dead, as y is never read, but with this bit the pass must leave it in place
  // and report 0.
  disable_mask = 1;
  liveness();
  EXPECT_EQ(dead_assignments(graph), 0);
  EXPECT_EQ(dump_list(), "\tmove int 0+0(FP)(x)->0+2(FP)(y) size=2\n");
}

}  // namespace
