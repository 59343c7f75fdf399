// Common subexpression elimination on small IC lists built by hand: tables
// of lists before and after the local and the global elimination, the
// numbering, the traces and the loads inserted before the pass loop.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../opt_passes/ic_fixture.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/cse.h"
#include "opt/flow.h"
#include "opt/simplify.h"

namespace {

class Cse : public IcFixture {
 protected:
  // Expression tables, graph and variable tables are released before the base class clears up the
  // list they were built from. The two load switches go back to fixed values because single tests
  // change them.
  void TearDown() override {
    release_expression_tables();
    drop_graph();
    release_variable_tables();
    dref_cse = true;
    static_cse = false;
    IcFixture::TearDown();
  }
  // May be called at any time, also twice in a row or before a graph exists, since the pointer is
  // tested and then cleared.
  void drop_graph() {
    if (graph) {
      free_alias(graph);
      free_flowgraph(graph);
    }
    graph = nullptr;
  }
  // Numbering, flow graph and change/use lists as the pass loop has them.
  void analyse() {
    // A test may run several steps over one list, so the graph of the previous step is dropped
    // before a new one takes its place.
    drop_graph();
    num_vars();
    graph = construct_flowgraph();
    create_alias(graph, 0);
  }
  // Every call analyses the list again, so a step never works on numbers or change lists from
  // before an earlier rewrite. The step returns 1 when it replaced something and 0 when it did
  // not.
  int run(bool global) {
    analyse();
    return global ? global_cse_step(graph) : local_cse_step(graph);
  }

 public:
  // The list with variables by name and the optimizer's temporaries as t1,
  // t2 ... in the order they first appear.
  std::string render() {
    // Kept for the whole list, so a temporary has the same name wherever it occurs. Operands are
    // visited as q1, q2, z; in sub a,b->t1 followed by move t1->x the temporary is named at its
    // definition and found again at its use.
    std::map<const var_desc *, std::string> temps;
    auto name = [&](const operand &o, int typf) -> std::string {
      std::string s;
      if ((o.flags & DREFOBJ)) s = "*";
      if (o.flags & VARADR) s += "&";
      // Constants are read in the type of the IC and printed as signed numbers, so adding -1 to n
      // shows as add n,-1.
      if ((o.flags & (OP_CONST | OP_VAR)) == OP_CONST) return s + std::to_string(read_constant_as(o.val, typf).s);
      if (!(o.flags & OP_VAR) || !o.v) return s + "?";
      // A variable without a name, or with an empty one, is taken to be a temporary of the
      // optimizer and gets a number instead.
      if (o.v->identifier && *o.v->identifier) return s + o.v->identifier;
      auto it = temps.find(o.v);
      if (it == temps.end()) it = temps.emplace(o.v, "t" + std::to_string(temps.size() + 1)).first;
      return s + it->second;
    };
    std::string out;
    for (const IC *p = first_ic; p; p = p->next) {
      if (p->code == IC_LABEL) {
        // Labels and branches keep their label number in typf, so they are handled before the code
        // below would take that field for a type.
        out += "L" + std::to_string(p->typf) + "; ";
        continue;
      }
      if (is_branch_code(p->code)) {
        out += std::string(ic_names[p->code]) + " L" + std::to_string(p->typf) + "; ";
        continue;
      }
      out += ic_names[p->code];
      // Flags of 0 mean that the operand is absent, and nothing is printed for it.
      if (p->q1.flags) out += " " + name(p->q1, p->typf);
      if (p->q2.flags) out += "," + name(p->q2, p->typf);
      if (p->z.flags) out += "->" + name(p->z, p->typf);
      out += "; ";
    }
    return out;
  }

  flowgraph *graph = nullptr;
};

struct cse_case {
  const char *what;
  bool global;
  std::function<void(Cse &)> build;
  // The optimizer's own temporaries have no predictable names, which is why this is compared with
  // render() and not with a raw dump.
  const char *after;  // nullptr: unchanged
};

// A move keeps its byte count in the constant of the otherwise unused second operand. Overwriting
// it afterwards gives a move whose size disagrees with its type.
IC *sized_move(const operand &q1, const operand &z, int typf, int64_t bytes) {
  IC *m = Cse::move(q1, z, typf);
  m->q2.val.vmax = bytes;
  return m;
}

const cse_case cse_cases[] = {
    {"commuted operands are one expression", false,
     [](Cse &t) {
       var_desc *b = t.local("b"), *c = t.local("c");
       t.ic(IC_ADD, T_INT, t.var(b), t.var(c), t.var(t.local("a")));
       // Numbering brings commuting operands into one order, here c before b. The first addition
       // is therefore swapped too, although it was built as b + c.
       t.ic(IC_ADD, T_INT, t.var(c), t.var(b), t.var(t.local("d")));
     },
     "add c,b->t1; move t1->a; move t1->d; "},
    {"a second load through the same pointer", false,
     [](Cse &t) {
       var_desc *p = t.local_pointer("p");
       t.move(t.dref(p), t.var(t.local("x")));
       t.move(t.dref(p), t.var(t.local("y")));
     },
     "move *p->t1; move t1->x; move t1->y; "},
    {"a store through another pointer in between", false,
     [](Cse &t) {
       var_desc *p = t.local_pointer("p");
       t.move(t.dref(p), t.var(t.local("x")));
       // p and q both point to int and may hold the same address, so the loaded value cannot be
       // kept over this store.
       t.move(t.c(1), t.dref(t.local_pointer("q")));
       t.move(t.dref(p), t.var(t.local("y")));
     },
     nullptr},
    {"a store of another type in between", false,
     [](Cse &t) {
       var_desc *p = t.local_pointer("p");
       t.move(t.dref(p), t.var(t.local("x")));
       // A float store is taken not to change an int object, so the value loaded through p
       // survives it.
       t.move(t.c(0, T_FLOAT), t.dref(t.local_pointer("q", T_FLOAT)), T_FLOAT);
       t.move(t.dref(p), t.var(t.local("y")));
     },
     "move *p->t1; move t1->x; move 0->*q; move t1->y; "},
    {"a call in between", false,
     [](Cse &t) {
       var_desc *p = t.local_pointer("p");
       t.move(t.dref(p), t.var(t.local("x")));
       // The called function may write to whatever p points to, so the load has to be done again.
       t.ic(IC_CALL, T_FUNCTION, t.var(t.global("f", Cse::type(T_FUNCTION, Cse::type(T_INT)))), t.none(), t.none());
       t.move(t.dref(p), t.var(t.local("y")));
     },
     nullptr},
    {"an operand written in between", false,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.move(t.c(1), t.var(a));
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
     },
     nullptr},
    {"a computation that changes its own operand", false,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       // The result goes into a, one of the operands. The second subtraction reads the new a and
       // is a different value although both look the same.
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(a));
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
     },
     nullptr},
    {"volatile computations", false,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_SUB, T_INT | Q_VOLATILE, t.var(a), t.var(b), t.var(t.local("x")));
       // A volatile computation has to be carried out every time, even when an equal one stands
       // right before it.
       t.ic(IC_SUB, T_INT | Q_VOLATILE, t.var(a), t.var(b), t.var(t.local("y")));
     },
     nullptr},
    {"a move of fewer bytes than its type", false,
     [](Cse &t) {
       var_desc *p = t.local_pointer("p");
       // One byte is moved in a type of two bytes. Such a partial move is not treated as a
       // computation of the whole int, so even two equal ones are kept.
       sized_move(t.dref(p), t.var(t.local("x")), T_INT, 1);
       sized_move(t.dref(p), t.var(t.local("y")), T_INT, 1);
     },
     nullptr},
    {"different constants", false,
     [](Cse &t) {
       var_desc *a = t.local("a");
       t.ic(IC_ADD, T_INT, t.var(a), t.c(1), t.var(t.local("x")));
       t.ic(IC_ADD, T_INT, t.var(a), t.c(2), t.var(t.local("y")));
     },
     nullptr},
    {"conversions from different source types", false,
     [](Cse &t) {
       var_desc *a = t.local("a", T_CHAR);
       t.ic(IC_CONVERT, T_INT, t.var(a), t.none(), t.var(t.local("x")), T_CHAR);
       // The source type is part of the expression: a byte of 0xff converts to -1 as a signed char
       // but to 255 as an unsigned one.
       t.ic(IC_CONVERT, T_INT, t.var(a), t.none(), t.var(t.local("y")), T_CHAR | Q_UNSIGNED);
     },
     nullptr},
    {"an address is not changed by writes to the variable", false,
     [](Cse &t) {
       var_desc *x = t.local("x");
       t.ic(IC_ADDRESS, T_INT, t.var(x), t.none(), t.var(t.local_pointer("p")), T_NPOINTER);
       // Taking an address does not read the value of x, so this write leaves the first address-of
       // valid.
       t.move(t.c(1), t.var(x));
       t.ic(IC_ADDRESS, T_INT, t.var(x), t.none(), t.var(t.local_pointer("q")), T_NPOINTER);
     },
     "address-of x->t1; move t1->p; move 1->x; move t1->q; "},
    {"three computations share one temporary", false,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       // The third computation reuses the temporary made for the second, so there is no chain of
       // copies from one temporary into another.
       for (const char *z : {"x", "y", "z"}) t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local(z)));
     },
     "sub a,b->t1; move t1->x; move t1->y; move t1->z; "},
    {"a value computed again after a change and read again", false,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
       // The write to a ends the first value. The later pair is the same expression with the same
       // number, so it uses t1 again, which is computed anew after the change.
       t.move(t.c(3), t.var(a));
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("z")));
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("w")));
     },
     "sub a,b->t1; move t1->x; move t1->y; move 3->a; sub a,b->t1; move t1->z; move t1->w; "},
    {"local elimination stays within its block", false,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       // The label begins a new block, and the local step forgets what it knew there. The branch
       // at the end makes the label a real target.
       t.label(1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
       t.ic(IC_TEST, T_INT, t.var(a), t.none(), t.none());
       t.branch(IC_BNE, 1);
     },
     nullptr},
    // ---- across blocks ----
    {"both arms compute what the join computes again", true,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_TEST, T_INT, t.var(a), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.branch(IC_BRA, 2);
       t.label(1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
       t.label(2);
       // The value reaches L2 from either arm, but in different computations. Both have to write
       // the same temporary for this one read to be right on either path, hence the copies to x
       // and y in the expected list.
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("z")));
     },
     "test a; beq L1; sub a,b->t1; move t1->x; bra L2; L1; sub a,b->t1; move t1->y; L2; move t1->z; "},
    {"only one arm computes it", true,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_TEST, T_INT, t.var(a), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       // When beq is taken, control arrives here without a - b having been computed, so the value
       // is missing on one path.
       t.label(1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("z")));
     },
     nullptr},
    {"an operand changes in the loop", true,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b"), *n = t.local("n");
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.label(1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
       // The back edge reaches L1 with a new a, so the value computed before the loop holds for
       // the first round alone. What is available at L1 must hold on both ways in.
       t.ic(IC_ADD, T_INT, t.var(a), t.c(1), t.var(a));
       t.ic(IC_TEST, T_INT, t.var(n), t.none(), t.none());
       t.branch(IC_BNE, 1);
     },
     nullptr},
    {"a loop that leaves the operands alone", true,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b"), *n = t.local("n");
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.label(1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
       // Changing n touches neither a nor b. The value from before the loop is still valid at the
       // back edge, and the body just copies it.
       t.ic(IC_ADD, T_INT, t.var(n), t.c(-1), t.var(n));
       t.ic(IC_TEST, T_INT, t.var(n), t.none(), t.none());
       t.branch(IC_BNE, 1);
     },
     "sub a,b->t1; move t1->x; L1; move t1->y; add n,-1->n; test n; bne L1; "},
    {"a loop that computes the value again at its end", true,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b"), *n = t.local("n");
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.label(1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("y")));
       t.ic(IC_ADD, T_INT, t.var(a), t.c(1), t.var(a));
       // This makes the value current again after a changed. At L1 it is then available both from
       // above and from the back edge, in t1 either way, so the computation at the top of the loop
       // can go.
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("w")));
       t.ic(IC_TEST, T_INT, t.var(n), t.none(), t.none());
       t.branch(IC_BNE, 1);
     },
     "sub a,b->t1; move t1->x; L1; move t1->y; add a,1->a; sub a,b->t1; move t1->w; test n; bne L1; "},
    {"a block after an unconditional branch elsewhere", true,
     [](Cse &t) {
       var_desc *a = t.local("a"), *b = t.local("b");
       t.ic(IC_TEST, T_INT, t.var(a), t.none(), t.none());
       t.branch(IC_BEQ, 1);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("x")));
       t.branch(IC_BRA, 2);
       t.label(1);
       // The path through L1 never computes a - b and also changes a. The computation in the other
       // arm, which jumps around this block, must not count for the join.
       t.move(t.c(0), t.var(a));
       t.label(2);
       t.ic(IC_SUB, T_INT, t.var(a), t.var(b), t.var(t.local("z")));
     },
     nullptr},
};

TEST_F(Cse, EliminatesRecomputationsWhereTheirValueIsAvailable) {
  for (const cse_case &k : cse_cases) {
    SCOPED_TRACE(k.what);
    k.build(*this);
    // Taken before the step because a null expectation means an unchanged list. Numbering swaps
    // commuting operands even when nothing is eliminated, so the unchanged cases use operations
    // without commuting operands or have the constant second already.
    std::string before = render();
    int r = run(k.global);
    EXPECT_EQ(render(), k.after ? k.after : before);
    EXPECT_EQ(r, k.after ? 1 : 0);
    // Cases follow each other without TearDown, so graph, variable tables and list are released
    // here, and the list pointers cleared, before the next builder appends to them.
    drop_graph();
    release_variable_tables();
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
  }
}

TEST_F(Cse, TheTemporaryTakesTheTypeOfTheValueAndPointersPointToVoid) {
  var_desc *p = local_pointer("p"), *i = local("i");
  // typf is the type of the index and typf2 that of the pointer result, so the temporary has to
  // follow typf2. Taking typf would cut the pointer down to an int.
  ic(IC_ADDI2P, T_INT, var(p), var(i), var(local_pointer("q")), T_NPOINTER);
  IC *again = ic(IC_ADDI2P, T_INT, var(p), var(i), var(local_pointer("r")), T_NPOINTER);
  ASSERT_EQ(run(false), 1);
  EXPECT_EQ(again->code, IC_MOVE);
  EXPECT_EQ(again->typf, T_NPOINTER);
  EXPECT_EQ(again->q2.val.vmax, sizetab[T_NPOINTER]);
  const type_desc *t = again->q1.v->vtyp;
  ASSERT_TRUE(t && t->next);
  EXPECT_EQ(type_code_of(t->flags), T_NPOINTER);
  EXPECT_EQ(type_code_of(t->next->flags), T_VOID);
  // The first computation now writes the temporary that the second one reads, so both operands
  // name one variable.
  EXPECT_EQ(first_ic->z.v, again->q1.v);
}

// The rewrite leaves three ICs: the subtraction into the temporary, the inserted move into x, and
// the second subtraction turned into a move into y. Their change and use lists are patched on the
// spot, because later steps read those lists and not the operands.
TEST_F(Cse, TheListsOfTheRewrittenICsFollowTheTemporary) {
  var_desc *a = local("a"), *b = local("b"), *x = local("x");
  IC *first = ic(IC_SUB, T_INT, var(a), var(b), var(x));
  IC *again = ic(IC_SUB, T_INT, var(a), var(b), var(local("y")));
  ASSERT_EQ(run(false), 1);
  var_desc *tmp = again->q1.v;
  ASSERT_EQ(first->change_cnt, 1);
  EXPECT_EQ(first->change_list[0].v, tmp);
  // The move that saves the temporary into x is inserted directly behind the computation.
  IC *copy = first->next;
  ASSERT_EQ(copy->change_cnt, 1);
  EXPECT_EQ(copy->change_list[0].v, x);
  ASSERT_GE(copy->use_cnt, 1);
  EXPECT_EQ(copy->use_list[0].v, tmp);
  ASSERT_GE(again->use_cnt, 1);
  EXPECT_EQ(again->use_list[0].v, tmp);
}

// A number is represented by the last IC that has it. Once that one carries EFF_IC the elimination
// leaves the pair alone, even though the values are equal.
TEST_F(Cse, AnEffectiveRepresentativeIsNoSourceOfAnElimination) {
  var_desc *a = local("a"), *b = local("b");
  ic(IC_SUB, T_INT, var(a), var(b), var(local("x")));
  IC *last = ic(IC_SUB, T_INT, var(a), var(b), var(local("y")));
  last->marks |= EFF_IC;  // the last one in the list represents the number
  std::string before = render();
  EXPECT_EQ(run(false), 0);
  EXPECT_EQ(render(), before);
}

TEST_F(Cse, DisableBitsSwitchTheEliminationsOff) {
  var_desc *a = local("a"), *b = local("b");
  ic(IC_SUB, T_INT, var(a), var(b), var(local("x")));
  ic(IC_SUB, T_INT, var(a), var(b), var(local("y")));
  std::string before = render();
  // Bit 32 turns both steps off while bit 16 stops just the global one, as the local run at the
  // end shows by still eliminating.
  disable_mask = 32;
  EXPECT_EQ(run(false), 0);
  EXPECT_EQ(run(true), 0);
  disable_mask = 16;
  EXPECT_EQ(run(true), 0);
  EXPECT_EQ(render(), before);
  EXPECT_EQ(run(false), 1);
}

TEST_F(Cse, NumberingSharesNumbersAndPutsCommutedOperandsInOrder) {
  var_desc *a = local("a"), *b = local("b"), *p = local_pointer("p");
  IC *i1 = ic(IC_MUL, T_INT, var(a), var(b), var(local("x")));
  IC *i2 = ic(IC_MUL, T_INT, var(b), var(a), var(local("y")));
  IC *i3 = ic(IC_MUL, T_INT, c(3), var(a), var(local("z")));
  IC *plain = move(var(a), var(local("w")));  // a copy is no expression
  IC *load = move(dref(p), var(local("v")));
  analyse();
  num_exp();
  EXPECT_EQ(i1->expindex, i2->expindex);
  // Equal numbers come from equal operands: numbering really swaps them in the list, so both
  // multiplications now begin with the same variable.
  EXPECT_EQ(i1->q1.v, i2->q1.v);
  EXPECT_NE(i3->expindex, i1->expindex);
  EXPECT_EQ(i3->q2.flags, OP_CONST);  // the constant goes second
  // An index of -1 marks an IC that is no expression. The plain copy has nothing to save, while
  // the load through p below gets a number of its own.
  EXPECT_EQ(plain->expindex, -1);
  EXPECT_GE(load->expindex, 0);
  EXPECT_EQ(cse_state.elist[i1->expindex], i2);  // the last one in list order
  // The expressions that read through p are stale after a store through p.
  bvtype *k = static_cast<bvtype *>(mymalloc(cse_state.esize));
  for (size_t w = 0; w < cse_state.esize / sizeof(bvtype); w++) k[w] = 0;
  // With DREFOBJ the write goes to the object behind p, not to p itself. The load through p
  // becomes stale, while a * b reads no memory through it and stays valid.
  add_killed_expressions(k, p, DREFOBJ);
  EXPECT_TRUE(bvtest(k, size_t(load->expindex)));
  EXPECT_FALSE(bvtest(k, size_t(i1->expindex)));
  myfree(k);
}

// Sorting and operand swapping need a comparison that gives opposite answers for swapped arguments
// and 0 just for operands that mean the same thing.
TEST_F(Cse, OperandOrderIsTotal) {
  var_desc *a = local("a"), *b = local("b");
  // The move makes both variables appear in the list, so that num_vars has something to number.
  move(var(a), var(b));
  num_vars();
  operand s = scratch(a), plain = var(a), other = var(b), offset = var(a, 2);
  EXPECT_EQ(compare_operands(&s, &plain, T_INT), 0);  // the scratch bit does not count
  EXPECT_EQ(compare_operands(&plain, &other, T_INT), -compare_operands(&other, &plain, T_INT));
  // The same variable at offsets 0 and 2 is two different operands.
  EXPECT_NE(compare_operands(&plain, &offset, T_INT), 0);
  operand one = c(1), two = c(2), big = c(-1);
  EXPECT_EQ(compare_operands(&one, &two, T_INT), -1);
  EXPECT_EQ(compare_operands(&one, &one, T_INT), 0);
  // Constants are compared in the type given: as an unsigned int of 16 bits -1 is 65535 and so
  // greater than 1.
  EXPECT_EQ(compare_operands(&big, &one, T_INT | Q_UNSIGNED), 1);
  operand d1 = dref(local_pointer("p")), d2 = d1;
  // The pointers are the same but are followed as different pointer types, which has to keep the
  // operands apart.
  d2.dtyp = T_FPOINTER4;
  EXPECT_NE(compare_operands(&d1, &d2, T_INT), 0);
}

TEST_F(Cse, AvailableExpressionsFlowAlongThePathsIntoABlock) {
  var_desc *a = local("a"), *b = local("b");
  ic(IC_TEST, T_INT, var(a), none(), none());
  branch(IC_BEQ, 1);
  IC *x = ic(IC_SUB, T_INT, var(a), var(b), var(local("x")));
  // Overwriting b after the subtraction means the arm kills the expression and does not generate
  // it, although it computes it. Generation counts what is still valid at the end of the block.
  move(c(2), var(b));
  label(1);
  move(var(a), var(local("z")));
  analyse();
  num_exp();
  available_expressions(graph);
  // The first block ends with the branch, so its fallthrough is the arm, and the arm's is the
  // block at L1.
  flowgraph *arm = graph->fallthrough, *join = arm->fallthrough;
  EXPECT_TRUE(bvtest(arm->ae_kill, size_t(x->expindex)));
  EXPECT_FALSE(bvtest(arm->ae_gen, size_t(x->expindex)));
  EXPECT_FALSE(bvtest(join->ae_in, size_t(x->expindex)));
  ::testing::internal::CaptureStdout();
  print_expression_set(stdout, arm->ae_kill);
  // A null set stands for missing information and prints a message instead of a list.
  print_expression_set(stdout, nullptr);
  std::string out = ::testing::internal::GetCapturedStdout();
  // The printed line holds the number twice, as position in the set and as index of the IC, and
  // the two must agree.
  std::string line = "  " + std::to_string(x->expindex) + ",  " + std::to_string(x->expindex) + ": \tsub int ";
  EXPECT_EQ(out.find(line), 0u) << out;
  EXPECT_NE(out.find("available expressions not available\n"), std::string::npos) << out;
}

TEST_F(Cse, TracesTheEliminationAndItsReplacements) {
  var_desc *a = local("a"), *b = local("b");
  for (const char *z : {"x", "y", "z"}) ic(IC_SUB, T_INT, var(a), var(b), var(local(z)));
  analyse();
  // Switched on after analyse(), so the captured text holds the step and nothing of the
  // preparation. The count in it is of ICs: three equal subtractions are reported as 3
  // expressions.
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  local_cse_step(graph);
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  for (const char *text : {"numerating expressions\n", "num_exp loop1\n", "3 expressions, esize=4\nsorting expressions\n",
                           "renumbering expressions\nnum_exp loop3\n", "re-sorting expressions\n",
                           "common-subexpression-elimination\n", "can eliminate common subexpression:\n",
                           "local cse returned 1\n"})
    EXPECT_NE(out.find(text), std::string::npos) << text << " in\n" << out;
  // One temporary: the second elimination finds the computation writing it.
  size_t first = out.find("cse_replace\n");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(out.find("cse_replace\n", first + 1), std::string::npos) << out;
}

TEST_F(Cse, ThePassLoopEliminatesAndRenumbers) {
  var_desc *function = global("f", type(T_FUNCTION, type(T_INT)));
  var_desc *a = local("a"), *b = local("b"), *x = local("x"), *y = local("y");
  ic(IC_SUB, T_INT, var(a), var(b), var(x));
  ic(IC_SUB, T_INT, var(a), var(b), var(y));
  // The sum and the return below keep x and y in use, so the two subtractions are not simply dead
  // code for the optimizer to drop.
  ic(IC_ADD, T_INT, var(x), var(y), var(x));
  ic(IC_SETRETURN, T_INT, var(x), none(), none());
  FILE *no_answers = std::tmpfile();
  // The flow code gets an empty file as its input, so whatever it tries to read meets the end at
  // once and the test cannot wait for a terminal.
  flow_state.input = no_answers;
  int64_t saved = max_opt_passes;
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  optimize(OPT_ON | OPT_CSE | OPT_GLOBAL, function);
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  max_opt_passes = saved;
  // Reset before the file is closed, so the state does not keep a pointer to a closed stream.
  flow_state = flow_state_t{};
  std::fclose(no_answers);
  release_call_target_lists();
  // The elimination brings in a new temporary that has no number yet, so the variables have to be
  // numbered again before the next step.
  EXPECT_NE(out.find("local cse returned 1\nmust repeat num_vars\n"), std::string::npos) << out;
  EXPECT_NE(out.find("global cse returned 0\n"), std::string::npos) << out;
  // One subtraction is left (copy propagation may rewrite the rest).
  std::string list = render();
  EXPECT_EQ(list.find("sub a,b->t1; move t1->x; "), 0u) << list;
  // The search starts at position 1 to pass over the subtraction that opens the list; a second one
  // anywhere after it would fail the test.
  EXPECT_EQ(list.find("sub ", 1), std::string::npos) << list;
}

// ---- loads before the pass loop ------------------------------------------------------------

TEST_F(Cse, LoadsPutMemoryOperandsIntoTemporaries) {
  var_desc *p = local_pointer("p"), *s = global("s", type(T_INT), SC_STATIC), *x = local("x");
  ic(IC_ADD, T_INT, dref(p), var(s), dref(p));
  ic(IC_SUB, T_INT | Q_VOLATILE, dref(p), var(x), var(x));  // volatile: left alone
  move(dref(p), var(x));                                       // no second operand
  insert_loads();
  // *p is loaded into t1 before the addition and the result goes through t2 on its way back to *p.
  // The static s stays an operand, since static_cse is off here.
  EXPECT_EQ(render(), "move *p->t1; add t1,s->t2; move t2->*p; sub *p,x->x; move *p->x; ");
}

TEST_F(Cse, LoadsOfStaticVariablesWhenTheTargetAsksForThem) {
  var_desc *s = global("s", type(T_INT), SC_STATIC), *x = local("x");
  operand vd = dref(local_pointer("q"));
  vd.dtyp |= Q_VOLATILE;
  ic(IC_ADD, T_INT, var(s), var(x), var(x));
  ic(IC_ADD, T_INT, vd, var(x), var(x));  // a volatile object
  static_cse = true;
  dref_cse = false;
  // With static_cse on, s is loaded first. The second addition stays as it was built: dref_cse is
  // off, and the pointer it follows leads to a volatile object.
  insert_loads();
  EXPECT_EQ(render(), "move s->t1; add t1,x->x; add *q,x->x; ");
}

}  // namespace
