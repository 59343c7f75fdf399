// Whole functions through the front end and the lowering: the ic1 dump of
// small functions that use the operators, conditions, bit-fields, strings
// and initializers.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "../common/front_end_test.h"
#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "preprocessor/preprocessor.h"
#include "supp/ic.h"

namespace {

class LowerFunction : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  void SetUp() override {
    reset_function_compilation();
    merge_strings = false;
    drv.ic1 = std::tmpfile();
  }

  void TearDown() override {
    reset_symbols();
    if (drv.ic1) std::fclose(drv.ic1);
    drv.ic1 = nullptr;
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    raus_hook.exit_run = nullptr;
    diag_reset();
  }

  // The ic1 dump of a translation unit, with the messages in *messages.
  std::string ic1(const std::string &source, std::string *messages = nullptr) {
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    try {
      parse_external_declarations();
    } catch (const run_ended &) {
    }
    pp_release_unit();
    std::string err = ::testing::internal::GetCapturedStderr();
    if (messages) *messages = err;
    return read_all(drv.ic1);
  }

  static bool has(const std::string &dump, const std::string &text) { return dump.find(text) != std::string::npos; }
  // Whether one line of the dump holds both texts.
  static bool line_has(const std::string &dump, const std::string &a, const std::string &b) {
    size_t start = 0;
    while (start < dump.size()) {
      size_t end = dump.find('\n', start);
      if (end == std::string::npos) end = dump.size();
      std::string line = dump.substr(start, end - start);
      if (has(line, a) && has(line, b)) return true;
      start = end + 1;
    }
    return false;
  }
};

TEST_F(LowerFunction, MultiplicationByThreeCallsTheRuntimeRoutine) {
  std::string d = ic1("int f(int a){return a*3;}");
  EXPECT_TRUE(has(d, "call function 0+___mulint16(__mulint16)")) << d;
  EXPECT_TRUE(has(d, "get-return int")) << d;
  EXPECT_TRUE(has(d, "set-return int")) << d;
}

TEST_F(LowerFunction, MultiplicationStaysAnICWithOptimizer) {
  optflags = OPT_ON;
  std::string d = ic1("int f(int a){return a*3;}");
  EXPECT_TRUE(has(d, "\tmul int ")) << d;
  EXPECT_FALSE(has(d, "__mulint16")) << d;
}

// The variable of a variable-length array holds the address of its storage:
// elements are reached through that pointer, never in the variable's slot.
TEST_F(LowerFunction, VariableLengthArrayIsUsedThroughItsPointer) {
  std::string d = ic1("int f(int n){ char buf[n]; buf[0] = 1; return buf[1]; }");
  EXPECT_TRUE(has(d, "\tmove char #C1->([far-pointer4]0+4(FP)(buf)) size=1")) << d;
  EXPECT_TRUE(has(d, "\tadd-int-to-pointer unsigned int 0+4(FP)(buf),#UI1->")) << d;
  EXPECT_FALSE(has(d, "#0+4(FP)(buf)")) << d;
  EXPECT_FALSE(has(d, "1+4(FP)(buf)")) << d;
  d = ic1("void use(char *); void g(int n){ char buf[n]; use(buf); }");
  EXPECT_TRUE(has(d, "\tmove far-pointer4 0+4(FP)(buf)->a/x")) << d;
}

// The usual arithmetic conversions of mixed operands are convert ICs (here
// library calls, the optimizer being off).
TEST_F(LowerFunction, MixedOperandsAreConverted) {
  std::string d = ic1("int h(float x, long y){return x+y;}");
  EXPECT_TRUE(has(d, "call function 0+___sint32toflt32(__sint32toflt32)")) << d;
  EXPECT_TRUE(line_has(d, "\tmove long ", "(y)")) << d;
  EXPECT_FALSE(line_has(d, "\tmove float ", "(y)")) << d;
  d = ic1("int g(x, n) float x; int n; { return x * n; }");
  EXPECT_TRUE(has(d, "call function 0+___sint16toflt32(__sint16toflt32)")) << d;
  EXPECT_TRUE(line_has(d, "\tmove int ", "(n)")) << d;
  EXPECT_FALSE(line_has(d, "\tmove float ", "(n)")) << d;
  // With the optimizer: l += i, l * c and -c each convert their operand.
  optflags = OPT_ON;
  d = ic1("long k(long l, int i, char c){ l += i; return l * c + -c; }");
  EXPECT_TRUE(line_has(d, "\tconvert long ", "(i)->")) << d;
  EXPECT_TRUE(line_has(d, "\tconvert long ", "(c)->")) << d;
  EXPECT_TRUE(line_has(d, "\tconvert int ", "(c)->")) << d;
  EXPECT_TRUE(line_has(d, "\tneg int ", "")) << d;
  EXPECT_TRUE(line_has(d, "\tconvert long ", "from int")) << d;  // -c widened for the sum
}

// An array returned as a pointer decays: no "invalid types for assignment".
TEST_F(LowerFunction, ReturnedArrayDecaysToAPointer) {
  std::string messages;
  std::string d = ic1("const char *f(void){ static const char s[] = \"ab\"; return s; }", &messages);
  EXPECT_EQ(diag.error_count, 0) << messages;
  EXPECT_TRUE(has(d, "\tset-return far-pointer4 #")) << d;
  d = ic1("const char *g(void){ const char s[] = \"ab\"; return s; }", &messages);
  EXPECT_EQ(diag.error_count, 0) << messages;
  EXPECT_TRUE(messages.find("address of auto variable returned") != std::string::npos) << messages;
}

TEST_F(LowerFunction, MixedFunctionLowersWithoutMessages) {
  const char *source =
      "struct s { int f:3; unsigned g:5; long l; };\n"
      "long sum(struct s *p, int n, const char *t) {\n"
      "  struct s local = { 1, n, 2L };\n"
      "  long total = local.l;\n"
      "  int i;\n"
      "  for (i = 0; i < n && t[i]; i++) {\n"
      "    total += p[i].g > 3 ? p[i].l : -p[i].f;\n"
      "    p[i].g++;\n"
      "    local.f = i;\n"
      "  }\n"
      "  total += (int[]){1, 2}[n & 1];\n"
      "  return total + (t == \"x\") + !n;\n"
      "}\n";
  std::string messages;
  std::string d = ic1(source, &messages);
  EXPECT_EQ(diag.error_count, 0) << messages;
  EXPECT_TRUE(has(d, "set-return long")) << d << messages;
  EXPECT_TRUE(has(d, "\tlsr unsigned int")) << d;
  EXPECT_TRUE(has(d, "\tor int")) << d;
  EXPECT_TRUE(has(d, "add-int-to-pointer")) << d;
}

}  // namespace
