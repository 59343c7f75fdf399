// print_flowgraph: the questions on its input, the skip counter, the
// "always" answer and the texts of a block.
#include "flow_test.h"

using namespace flowtest;

namespace {

var_desc *a = local_var("a", 4);

class Print : public FlowTest {
 protected:
  // The register names are needed by the mask 32 test and are set up once for the suite.
  static void SetUpTestSuite() { target_init(); }   // register names
  void TearDown() override {
    if (answers) std::fclose(answers);
    FlowTest::TearDown();
  }
  // Replaces the pointer without closing an earlier file, so a test that calls this repeatedly
  // must close the old one itself.
  void answer(const char *text) {
    answers = std::tmpfile();
    std::fputs(text, answers);
    std::rewind(answers);
    flow_state.input = answers;
  }
  // Output of `calls` prints of the graph.
  std::string print(flowgraph *graph, int calls) {
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < calls; i++) print_flowgraph(graph);
    return ::testing::internal::GetCapturedStdout();
  }
  FILE *answers = nullptr;
};

// Gives two blocks: the loop from label 1 to the bne, and the nop behind it.
void small_loop() {
  label(1);
  move(const_op(1), var_op(a));
  compare(var_op(a), const_op(0));
  branch(IC_BNE, 1);
  simple(IC_NOP);
}

TEST_F(Print, BlocksLinksAndReturnLabel) {
  small_loop();
  flowgraph *graph = construct_flowgraph();
  // Set by hand, because the graph was only constructed and the loop line of the printout depends
  // on this field.
  graph->loop_last = graph;
  answer("1\n");
  std::string ics;
  for (IC *p = first_ic; p; p = p->next) {
    FILE *f = std::tmpfile();
    print_IC(f, p);
    std::rewind(f);
    char buf[256];
    while (std::fgets(buf, sizeof buf, f)) ics += buf;
    std::fclose(f);
    // Marks the block boundary, so that the expected IC text can be cut into the parts for block 1
    // and block 2.
    if (p->code == IC_BNE) ics += "@";
  }
  std::string first = ics.substr(0, ics.find('@')), second = ics.substr(ics.find('@') + 1);
  // The "out to" line gives the fallthrough block and then the branch target, with 0 for a missing
  // one: 2 1 for the loop, 0 0 for the last block.
  EXPECT_EQ(print(graph, 1), "print_flowgraph()\n"
                             "\nBasic Block nr. 1\n\tin from 1 \n\tout to 2 1\nhead of a loop ending at block 1\n" +
                                 first + "\nBasic Block nr. 2\n\tin from 1 \n\tout to 0 0\n" + second +
                                 "return_label=0\n");
  free_flowgraph(graph);
}

// With -3 the first call asks and prints nothing, calls two to four are silent, and the fifth asks
// again and reads 1. That makes two prompts and one graph.
TEST_F(Print, AnswersDecideWhatIsPrinted) {
  small_loop();
  flowgraph *graph = construct_flowgraph();
  struct Case {
    const char *answers;
    int calls;
    int prompts;   // "print_flowgraph()" lines
    int prints;    // graphs printed
  } cases[] = {
      {"0\n", 1, 1, 0},
      {"-3\n1\n", 5, 2, 1},        // three silent calls, then a new question
      {"-1\n", 4, 1, 4},           // never asked again
      {"", 2, 2, 0},               // no answer: nothing printed, no hang
      {"x\n", 1, 1, 0},
  };
  for (const Case &c : cases) {
    // Clears the skip count or the "always" answer left by the previous case, which would
    // otherwise suppress the next question.
    flow_state = flow_state_t{};
    if (answers) std::fclose(answers);
    answer(c.answers);
    std::string out = print(graph, c.calls);
    auto count = [&](const std::string &what) {
      int n = 0;
      for (size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) n++;
      return n;
    };
    EXPECT_EQ(count("print_flowgraph()"), c.prompts) << c.answers;
    EXPECT_EQ(count("return_label="), c.prints) << c.answers;
  }
  free_flowgraph(graph);
}

TEST_F(Print, ChangeAndUseListsWithMask64) {
  small_loop();
  varlist changes[] = {{a, 3}};
  a->index = 2;
  first_ic->next->change_list = changes;
  first_ic->next->change_cnt = 1;
  flowgraph *graph = construct_flowgraph();
  answer("64\n");
  std::string out = print(graph, 1);
  // The change list is a local array, so it is detached before TearDown frees the ICs.
  first_ic->next->change_list = nullptr;
  first_ic->next->change_cnt = 0;
  // The variable is shared by the tests of this file, so its index goes back to the initial -1.
  a->index = -1;
  // The four values are the name, the offset 4, the 3 from the list entry and the index 2.
  EXPECT_NE(out.find("changes: (a,4,3,2)\nuses: \n"), std::string::npos) << out;
  free_flowgraph(graph);
}

TEST_F(Print, RegisterTableWithMask32) {
  small_loop();
  flowgraph *graph = construct_flowgraph();
  // Slot 8 of the block's register table is printed under regnames[8], so both use the same
  // register number.
  graph->regv[8] = a;
  answer("32\n");
  std::string out = print(graph, 1);
  EXPECT_NE(out.find(std::string("(a),4 assigned to ") + regnames[8] + "\n"), std::string::npos) << out;
  free_flowgraph(graph);
}

}  // namespace
