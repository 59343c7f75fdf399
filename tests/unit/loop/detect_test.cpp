// Loop detection with loop headers and footers on hand-built IC lists: which
// ranges are loops, and that headers and footers leave the graph
// consistent (predecessor lists, branch labels, block indices).
#include <map>

#include "../flow/flow_test.h"
#include "opt/loop.h"

using namespace flowtest;

namespace {

var_desc *a = local_var("a", 0);
var_desc *b = local_var("b", 2);

class LoopDetect : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    opt_state.warn_weird_code = true;
  }
};

// Every block's predecessors are its preceding block and the blocks that
// branch to it, and every branch names the label its target starts with.
void expect_consistent(flowgraph *g) {
  flowgraph *prev = nullptr;
  for (flowgraph *blk = g; blk; prev = blk, blk = blk->fallthrough) {
    std::map<const flowgraph *, int> want, have;
    if (prev) want[prev]++;
    for (flowgraph *c = g; c; c = c->fallthrough)
      if (c->branch_target == blk) want[c]++;
    for (flowlist *e = blk->predecessors; e; e = e->next) have[e->graph]++;
    EXPECT_EQ(want, have) << "block " << blk->index;
    if (blk->branch_target) {
      ASSERT_NE(blk->branch_target->start, nullptr);
      EXPECT_EQ(blk->branch_target->start->code, IC_LABEL);
      EXPECT_EQ(blk->end->typf, blk->branch_target->start->typf);
    }
  }
}

// An outer loop entered by a branch and by falling through, with an inner
// loop, a break and an exit to the return label.
void nested_loops() {
  compare(var_op(a), const_op(0));
  branch(IC_BEQ, 1002);                 // 1
  move(const_op(1), var_op(a));
  branch(IC_BRA, 1000);                 // 2: enters the head by a branch
  label(1002);
  move(const_op(2), var_op(a));         // 3: falls into the head
  label(1000);
  op(IC_ADD, var_op(a), const_op(1), var_op(a));   // 4: outer head
  label(1001);
  op(IC_ADD, var_op(b), const_op(1), var_op(b));
  compare(var_op(b), var_op(a));
  branch(IC_BLT, 1001);                 // 5: inner loop
  compare(var_op(a), const_op(10));
  branch(IC_BEQ, 1003);                 // 6: break
  compare(var_op(a), var_op(b));
  branch(IC_BGT, 1004);                 // 7: return
  compare(var_op(a), const_op(100));
  branch(IC_BLT, 1000);                 // 8: outer latch
  label(1003);
  move(const_op(3), var_op(b));         // 9
  label(1004);
  simple(IC_SETRETURN)->q1 = var_op(a); // 10: return label
}

TEST_F(LoopDetect, NestedLoopsWithExitsGetHeadersAndFooters) {
  nested_loops();
  flowgraph *g = construct_flowgraph();
  auto v = blocks(g);
  ASSERT_EQ(v.size(), 10u);
  ASSERT_EQ(loop_detection(g, 1), 2);
  EXPECT_EQ(v[3]->loop_last, v[7]);
  EXPECT_EQ(v[4]->loop_last, v[4]);
  g = create_loop_headers(g, 1);
  g = create_loop_footers(g, 1);
  expect_consistent(g);
  std::vector<int> indices;
  for (flowgraph *blk : blocks(g)) indices.push_back(blk->index);
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, -1, 4, -1, 5, -2, 6, 7, 8, -2, 9, 10}));
  auto w = blocks(g);
  flowgraph *outer_header = w[3], *inner_header = w[5], *inner_footer = w[7], *outer_footer = w[11];
  // Both ways in go through the header; the latch still goes to the head.
  EXPECT_EQ(v[1]->branch_target, outer_header);
  EXPECT_EQ(v[2]->fallthrough, outer_header);
  EXPECT_EQ(v[7]->branch_target, v[3]);
  EXPECT_EQ(predecessor_indexes(v[3]), (std::vector<int>{-1, 8}));
  EXPECT_EQ(predecessor_indexes(v[4]), (std::vector<int>{-1, 5}));
  EXPECT_EQ(inner_header->fallthrough, v[4]);
  // The break goes to the outer footer, the return stays where it was.
  EXPECT_EQ(v[5]->branch_target, outer_footer);
  EXPECT_EQ(v[6]->branch_target, v[9]);
  EXPECT_EQ(v[4]->fallthrough, inner_footer);
  EXPECT_EQ(outer_footer->fallthrough, v[8]);
  for (flowgraph *blk : {outer_header, inner_header, inner_footer, outer_footer}) {
    EXPECT_EQ(blk->start, blk->end);
    EXPECT_EQ(blk->start->code, IC_LABEL);
  }
  free_flowgraph(g);
  // A rebuilt graph loses the labels again; the allocator's graph has them.
  flowgraph *again = construct_loop_flowgraph();
  expect_consistent(again);
  int headers = 0;
  for (flowgraph *blk : blocks(again))
    if (blk->index == LOOP_HEADER_INDEX) headers++;
  EXPECT_EQ(headers, 2);
  free_flowgraph(again);
}

TEST_F(LoopDetect, ModeOneRefusesOtherExits) {
  label(3000);
  op(IC_ADD, var_op(a), const_op(1), var_op(a));
  compare(var_op(a), const_op(5));
  branch(IC_BEQ, 3002);                 // leaves past the block after the loop
  compare(var_op(a), const_op(9));
  branch(IC_BLT, 3000);
  label(3001);
  move(const_op(1), var_op(b));
  label(3002);
  move(const_op(2), var_op(b));
  flowgraph *g = construct_flowgraph();
  EXPECT_EQ(loop_detection(g, 0), 1);
  EXPECT_EQ(loop_detection(g, 1), 0);
  EXPECT_EQ(g->loop_last, nullptr);
  free_flowgraph(g);
}

TEST_F(LoopDetect, EntryIntoTheMiddleIsNoLoopAndWarnsOnce) {
  for (int l : {2000, 2010}) {
    compare(var_op(a), const_op(0));
    branch(IC_BEQ, l + 1);              // into the middle
    label(l);
    op(IC_ADD, var_op(a), const_op(1), var_op(a));
    label(l + 1);
    op(IC_ADD, var_op(b), const_op(1), var_op(b));
    compare(var_op(b), const_op(10));
    branch(IC_BLT, l);
  }
  flowgraph *g = construct_flowgraph();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(loop_detection(g, 0), 0);
  EXPECT_EQ(loop_detection(g, 1), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  size_t first = err.find("warning 175");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_NE(err.find("this code is weird"), std::string::npos) << err;
  EXPECT_EQ(err.find("warning 175", first + 1), std::string::npos) << err;
  free_flowgraph(g);
}

}  // namespace
