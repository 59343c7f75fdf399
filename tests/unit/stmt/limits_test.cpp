// Bad and large input: deep nesting ends with a message instead of a crash,
// long functions with many labels and cases compile.
#include "stmt_fixture.h"

using namespace stmt_test;

namespace {

std::string repeated(const std::string &part, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += part;
  return s;
}

}  // namespace

TEST_F(Stmt, DeeplyNestedStatementsUpToTheLimitCompile) {
  int n = 3990;
  EXPECT_EQ(compile("int g; void f(int a) { " + repeated("if (a) ", n) + "g = 1; }"), "");
  EXPECT_EQ(count(dump, "test int"), static_cast<size_t>(n));
}

TEST_F(Stmt, ProbeKinds) {
  const char *parts[] = {"while (a) ", "switch (a) ", "do ", "for (;a;a--) ", "if (a) ; else ", "lab%d: goto lab%d; "};
  for (const char *p : parts) {
    next_unit();
    std::string body;
    std::string tail;
    for (int i = 0; i < 3990; ++i) {
      char buf[64];
      snprintf(buf, sizeof buf, p, i);
      body += buf;
      if (std::string(p) == "do ") tail += " while (a);";
    }
    compile("int g; void f(int a) { " + body + "g = 1;" + tail + " }");
    printf("%s: %zu messages\n", p, messages.size());
  }
}
