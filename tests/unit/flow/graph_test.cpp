// Construction of the flow graph: block boundaries, links, label merging and
// deletion, the return label, and the block-aware list edits.
#include <unistd.h>

#include "flow_test.h"

using namespace flowtest;

namespace {

var_desc *a = local_var("a", 0);
var_desc *b = local_var("b", 2);

class Graph : public FlowTest {};

// Block 1 ends at the beq, block 2 at the bra, and block 3 ends because label 4 starts a new
// block, which gives four blocks from ten ICs.
TEST_F(Graph, BlocksStartAtLabelsAndAfterBranches) {
  move(const_op(1), var_op(a));   // block 1
  compare(var_op(a), const_op(0));
  branch(IC_BEQ, 3);
  move(const_op(2), var_op(a));   // block 2
  branch(IC_BRA, 4);
  label(3);                       // block 3
  move(const_op(3), var_op(a));
  label(4);                       // block 4
  test(var_op(a));
  branch(IC_BNE, 3);
  flowgraph *g = construct_flowgraph();
  auto v = blocks(g);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(flow_state.basic_blocks, 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(v[i]->index, i + 1);
  EXPECT_EQ(v[0]->start, first_ic);
  EXPECT_EQ(v[0]->end->code, IC_BEQ);
  EXPECT_EQ(v[1]->end->code, IC_BRA);
  EXPECT_EQ(v[2]->start->code, IC_LABEL);
  EXPECT_EQ(v[3]->end, last_ic);
  EXPECT_EQ(v[0]->branch_target, v[2]);
  EXPECT_EQ(v[1]->branch_target, v[3]);
  // Block 3 ends in a plain move, so it has no target and leaves only by falling through.
  EXPECT_EQ(v[2]->branch_target, nullptr);
  EXPECT_EQ(v[3]->branch_target, v[2]);
  EXPECT_EQ(v[3]->fallthrough, nullptr);
  // The preceding block comes first, whether it can fall through or not.
  EXPECT_EQ(predecessor_indexes(v[0]), std::vector<int>{});
  EXPECT_EQ(predecessor_indexes(v[1]), std::vector<int>{1});
  // Block 2 is listed first because it stands before label 3, although its bra goes to label 4.
  // The real branches to label 3, from blocks 1 and 4, follow in block order.
  EXPECT_EQ(predecessor_indexes(v[2]), (std::vector<int>{2, 1, 4}));
  EXPECT_EQ(predecessor_indexes(v[3]), (std::vector<int>{3, 2}));
  for (auto *blk : v) EXPECT_EQ(blk->av_in, nullptr);
  free_flowgraph(g);
}

// Label 7 is folded into label 5, the first of the pair. Both branches then lead to one block, and
// the loop mark that was on label 7 has to survive on label 5.
TEST_F(Graph, AdjacentLabelsMergeAndBranchesFollow) {
  branch(IC_BEQ, 7);
  label(5);
  // An IC_ALLOCREG between two labels does not keep them apart: they still count as adjacent.
  simple(IC_ALLOCREG)->q1.reg = 1;
  IC *l7 = label(7);
  l7->marks = IC_LOOP_MARK;
  move(const_op(1), var_op(a));
  branch(IC_BRA, 5);
  flowgraph *g = construct_flowgraph();
  std::string d = dump_list();
  EXPECT_EQ(d.find("L7"), std::string::npos) << d;
  EXPECT_NE(d.find("L5 (while-loop)"), std::string::npos) << d;
  EXPECT_EQ(first_ic->typf, 5);   // the beq now names the surviving label
  auto v = blocks(g);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0]->branch_target, v[1]);
  // The second block branches to its own label, so it is its own target.
  EXPECT_EQ(v[1]->branch_target, v[1]);
  free_flowgraph(g);
}

// The return label is the one with nothing after it, or only an IC_SETRETURN. In the merged case
// label 9 disappears into label 4, so the recorded number must be 4. In the last case a move
// follows label 3, and the result is 0, meaning no such label.
TEST_F(Graph, ReturnLabel) {
  struct Case {
    const char *name;
    void (*build)();
    int expected;
  } cases[] = {
      {"label last", [] { branch(IC_BRA, 9); move(const_op(1), var_op(a)); label(9); }, 9},
      {"set-return after label",
       [] {
         branch(IC_BRA, 9);
         label(9);
         op(IC_SETRETURN, var_op(a), operand{}, operand{});
       },
       9},
      {"merged return label",
       [] {
         branch(IC_BEQ, 4);
         branch(IC_BRA, 9);
         label(4);
         label(9);
       },
       4},
      {"none", [] { label(3); move(const_op(1), var_op(a)); }, 0},
  };
  // Each round builds and frees its own list. The reset at the top drops the pointers that the
  // previous round left dangling.
  for (const Case &c : cases) {
    reset();
    c.build();
    flowgraph *g = construct_flowgraph();
    EXPECT_EQ(flow_state.return_label, c.expected) << c.name;
    free_flowgraph(g);
    free_IC(first_ic);
  }
  // The last list is already freed, so TearDown must find an empty one.
  first_ic = last_ic = nullptr;
}

// Construction first counts four blocks. Label 2 is entered only from above, so block 2 is joined
// to block 1. Label 3 follows a bra, so it loses its label but stays a separate block, because
// control cannot fall into it.
TEST_F(Graph, UnreferencedLabelsJoinBlocksOrDisappear) {
  move(const_op(1), var_op(a));
  label(2);                       // unreferenced, falls through: joined
  move(const_op(2), var_op(a));
  branch(IC_BRA, 4);
  label(3);                       // unreferenced after bra: deleted
  move(const_op(3), var_op(a));
  label(4);
  move(const_op(4), var_op(b));
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  flowgraph *g = construct_flowgraph();
  std::string out = ::testing::internal::GetCapturedStdout();
  debug_mask = 0;
  // Only the text before the first printed move is compared, so what the trace prints after that
  // point is left open.
  EXPECT_EQ(out.substr(0, out.find("\tmove")),
            "construct_flowgraph(): loop1\n4 basic blocks\nconstruct_flowgraph(): loop2\n"
            "construct_flowgraph(): loop3\nunused label deleted:\nL2\n");
  auto v = blocks(g);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]->index, 1);
  // Block 2 was absorbed by block 1 and nothing is renumbered, so an index is an identity here and
  // not a position in the chain.
  EXPECT_EQ(v[1]->index, 3);   // numbers keep their gaps
  EXPECT_EQ(v[0]->end->code, IC_BRA);
  EXPECT_EQ(v[0]->branch_target, v[2]);
  EXPECT_EQ(v[1]->start->code, IC_MOVE);
  // Block 3 precedes label 4 in the list, and block 1 now owns the bra that used to end block 2.
  EXPECT_EQ(predecessor_indexes(v[2]), (std::vector<int>{3, 1}));
  std::string d = dump_list();
  EXPECT_EQ(d.find("L2"), std::string::npos);
  EXPECT_EQ(d.find("L3"), std::string::npos);
  EXPECT_NE(d.find("L4"), std::string::npos);
  free_flowgraph(g);
}

// The message is fatal: the run ends (the child leaves without exit handlers,
// so that the half-built graph is not reported as a leak).
[[noreturn]] void leave_at_once(int status) { _exit(status); }

// Label 12 is never defined. EXPECT_EXIT runs the construction in a child process, so the parent's
// list stays as it was built and TearDown can free it.
TEST_F(Graph, BranchToMissingLabelEndsTheRun) {
  branch(IC_BEQ, 12);
  label(11);
  branch(IC_BRA, 11);
  raus_hook.exit_run = leave_at_once;
  EXPECT_EXIT(construct_flowgraph(), ::testing::ExitedWithCode(1), "encountered non-existent label during optimizing");
  // The hook is global and reset() does not assign it, so it is cleared here to keep later tests
  // from leaving through _exit.
  raus_hook.exit_run = nullptr;
}

// Callers can rely on a non-null graph even without any IC, but must be ready for a null start.
TEST_F(Graph, EmptyListGivesOneEmptyBlock) {
  flowgraph *g = construct_flowgraph();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->start, nullptr);
  EXPECT_EQ(g->fallthrough, nullptr);
  free_flowgraph(g);
}

// Checks that the block bounds and the global list ends move together. The second argument of the
// insertion is the IC to insert after, with null meaning the head of the list.
TEST_F(Graph, InsertAndRemoveKeepBlockBounds) {
  label(1);
  IC *m = move(const_op(1), var_op(a));
  branch(IC_BRA, 1);
  IC *tail = move(const_op(2), var_op(b));
  flowgraph *g = construct_flowgraph();
  flowgraph *second = g->fallthrough;
  ASSERT_NE(second, nullptr);

  IC *before = new_IC();
  before->code = IC_NOP;
  insert_IC_into_block(g, nullptr, before);           // list head: new start
  EXPECT_EQ(first_ic, before);
  EXPECT_EQ(g->start, before);
  IC *after_end = new_IC();
  after_end->code = IC_NOP;
  insert_IC_into_block(second, tail, after_end);      // after the end: new end and last IC
  EXPECT_EQ(second->end, after_end);
  EXPECT_EQ(last_ic, after_end);
  IC *front = new_IC();
  front->code = IC_NOP;
  // The position after g->end is both the end of the first block and the start of the second. The
  // block argument decides: passing the second one moves its start and leaves the end of the first
  // at the bra.
  insert_IC_into_block(second, g->end, front);        // after the IC before start
  EXPECT_EQ(second->start, front);
  EXPECT_EQ(g->end->code, IC_BRA);

  remove_IC_from_block(g, before);
  EXPECT_EQ(g->start->code, IC_LABEL);
  EXPECT_EQ(first_ic, g->start);
  remove_IC_from_block(second, after_end);
  EXPECT_EQ(second->end, tail);
  EXPECT_EQ(last_ic, tail);
  remove_IC_from_block(second, front);
  remove_IC_from_block(second, tail);
  // Taking out the last IC leaves an empty block with both bounds null. The block itself stays in
  // the graph and can be filled again.
  EXPECT_EQ(second->start, nullptr);
  EXPECT_EQ(second->end, nullptr);
  IC *fresh = new_IC();
  fresh->code = IC_NOP;
  insert_IC_into_block(second, g->end, fresh);        // an empty block takes it whole
  EXPECT_EQ(second->start, fresh);
  EXPECT_EQ(second->end, fresh);
  EXPECT_EQ(m->next->code, IC_BRA);
  free_flowgraph(g);
}

// Block 1 jumps to 3. Block 3 reaches 2 by its bne and 4 by falling through. Block 4 ends in bra,
// so the walk does not run on into 5. Block 5 is referenced only by its own bra, and 6 follows
// that bra, so both stay unmarked.
TEST_F(Graph, ReachabilityFollowsBranchesAndStopsAfterBra) {
  branch(IC_BRA, 3);   // 1
  label(2);            // 2: reached only from 4
  move(const_op(1), var_op(a));
  label(3);            // 3
  compare(var_op(a), const_op(0));
  branch(IC_BNE, 2);
  branch(IC_BRA, 3);   // 4
  label(5);            // 5: nothing reaches it
  branch(IC_BRA, 5);
  move(const_op(2), var_op(a));  // 6: after bra
  // Keep label 5 referenced from the dead part only.
  flowgraph *g = construct_flowgraph();
  mark_reachable(g);
  std::vector<bool> reached;
  // The mark is a negative index, so after mark_reachable the index can't be read as a plain block
  // number.
  for (flowgraph *blk : blocks(g)) reached.push_back(blk->index < 0);
  EXPECT_EQ(reached, (std::vector<bool>{true, true, true, true, false, false}));
  free_flowgraph(g);
}

// Sizes are in bytes, rounded up to whole 32-bit words: 33 bits need two words, hence 8. After the
// bvset calls x is {1, 2} and y is {0x80000000, 2}, sharing just bit 33.
TEST(FlowBits, SetOperations) {
  EXPECT_EQ(bvsize(0), 0u);
  EXPECT_EQ(bvsize(1), 4u);
  EXPECT_EQ(bvsize(32), 4u);
  EXPECT_EQ(bvsize(33), 8u);
  bvtype x[2] = {0, 0}, y[2] = {0, 0};
  bvset(x, 0);
  bvset(x, 33);
  bvset(y, 33);
  bvset(y, 31);
  EXPECT_TRUE(bvtest(x, 33));
  EXPECT_FALSE(bvtest(x, 1));
  EXPECT_EQ(x[1], 2u);
  EXPECT_TRUE(bvdointersect(x, y, 8));
  EXPECT_FALSE(bvdointersect(x, y, 4));   // only the first word is looked at
  bvtype u[2] = {x[0], x[1]};
  bvunite(u, y, 8);
  EXPECT_EQ(u[0], 0x80000001u);
  EXPECT_EQ(u[1], 2u);
  bvtype i[2] = {x[0], x[1]};
  bvintersect(i, y, 8);
  EXPECT_EQ(i[0], 0u);
  EXPECT_EQ(i[1], 2u);
  // Starts from the union {0x80000001, 2}. Taking away y clears bits 31 and 33 and leaves bit 0.
  bvtype d[2] = {u[0], u[1]};
  bvdiff(d, y, 8);
  EXPECT_EQ(d[0], 1u);
  EXPECT_EQ(d[1], 0u);
  // True means equal, the opposite sense of memcmp.
  EXPECT_TRUE(bvcmp(i, i, 8));
  EXPECT_FALSE(bvcmp(x, y, 8));
  bvtype z1[2] = {5, 1}, z2[2] = {5, 2};
  // The second words differ, but a length of 4 bytes compares only the first.
  EXPECT_TRUE(bvcmp(z1, z2, 4));
  bvclear(x, 33);
  EXPECT_FALSE(bvtest(x, 33));
}

}  // namespace
