// Bad and large input: deep nesting ends with a message instead of a crash;
// long functions with many labels, gotos and cases compile completely.
#include "stmt_fixture.h"

using namespace stmt_test;

namespace {

std::string repeated(const std::string &part, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += part;
  return s;
}

std::string numbered(const char *format, int n) {
  std::string s;
  char buf[128];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, format, i, i);
    s += buf;
  }
  return s;
}

}  // namespace

TEST_F(Stmt, DeeplyNestedStatementsCompile) {
  EXPECT_EQ(compile("int g; void f(int a) { " + repeated("if (a) while (a) ", 1990) + "g = 1; }"), "");
  EXPECT_EQ(count(dump, "(while-loop)"), 1990u);
}

TEST_F(Stmt, TooDeeplyNestedStatementsEndTheRun) {
  compile("void f(int a) { " + repeated("if (a) ", 10000) + "a = 1; }");
  EXPECT_TRUE(ended);
  EXPECT_TRUE(has(messages, "too many (4001) nested blocks")) << messages.substr(0, 200);
}

TEST_F(Stmt, UnbalancedBracesEndTheRunAtTheEndOfInput) {
  compile("void f(int a) { if (a) { a = 1; ");
  EXPECT_TRUE(ended);
}

TEST_F(Stmt, LongLabelChainsDoNotNest) {
  // Each label labels the next one: 10000 labels stand before one statement.
  EXPECT_EQ(compile("int g; void f(void) { " + numbered("l%d: ", 10000) + "g = 1; " + numbered("goto l%d; ", 10000) + "}"),
            "");
  EXPECT_EQ(count(dump, "\nL"), 10000u + 1u) << dump.substr(0, 200);  // and the exit label
  EXPECT_TRUE(has(dump, "\tbra L3\n")) << dump.substr(dump.size() - 200);  // the first goto; the rest is dead
}

TEST_F(Stmt, ManyStatementsLabelsAndCases) {
  std::string body = numbered("x%d: g = %d; ", 2000) + numbered("if (g == %d) goto x%d; ", 2000) + "switch (g) { " +
                     numbered("case %d: g = %d; break; ", 2000) + "}";
  EXPECT_EQ(compile("int g; void f(void) { " + body + " }"), "");
  EXPECT_EQ(count(dump, "\ttest int"), 1u);  // g == 0
  EXPECT_EQ(count(dump, "\tcompare int"), 3999u);
  EXPECT_EQ(count(dump, "\tbeq "), 2000u);  // the switch dispatch
}
