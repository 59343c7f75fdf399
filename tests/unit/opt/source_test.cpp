// The non-optimizing path on functions parsed from source: the ic2 dump is
// the ic1 dump with the parameter loading in front (and the direct calls'
// targets filled in), and the simple assignment on real IC lists.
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

std::string replaced(std::string s, const std::string &from, const std::string &to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

class OptSource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  void SetUp() override {
    reset_function_compilation();
    for (int i = 0; i <= MAXR; i++) saved_regsa[i] = regsa[i];
    for (int i = 0; i <= MAXR; i++) {
      simple_regsa[i] = regsa[i];
      if (regsa[i] == 2) regsa[i] = 0;
    }
    drv.ic1 = std::tmpfile();
    drv.ic2 = std::tmpfile();
  }

  void TearDown() override {
    reset_symbols();
    std::fclose(drv.ic1);
    std::fclose(drv.ic2);
    drv.ic1 = drv.ic2 = nullptr;
    for (int i = 0; i <= MAXR; i++) regsa[i] = saved_regsa[i];
    optflags = 0;
    raus_hook.exit_run = nullptr;
    diag_reset();
  }

  // Compiles `source` under `mask`; returns the messages.
  std::string compile(const std::string &source, int64_t mask) {
    optflags = mask;
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    parse_external_declarations();
    pp_release_unit();
    return ::testing::internal::GetCapturedStderr();
  }

  int saved_regsa[MAXR + 1];
};

TEST_F(OptSource, WithoutOptimizationIc2IsIc1WithTheParameterLoad) {
  EXPECT_EQ(compile("int f(int a) { return a * 3; }", 0), "");
  std::string ic1 = read_all(drv.ic1), ic2 = read_all(drv.ic2);
  ASSERT_NE(ic1.find("__mulint16"), std::string::npos) << ic1;
  const std::string head = "function f\n";
  ASSERT_EQ(ic1.substr(0, head.size()), head);
  std::string load =
      "\tallocreg strange a\n"
      "\tmove int a->0+0(FP)(a):a size=2\n"
      "\tfreereg strange a\n";
  std::string expected = head + load + replaced(ic1.substr(head.size()), "=>(unknown)", "=> __mulint16");
  EXPECT_EQ(ic2, expected);
}

TEST_F(OptSource, StackParametersThatGetARegisterAreLoadedFromTheirSlots) {
  EXPECT_EQ(compile("int f(int a, int b) { int i, s = 0; for (i = 0; i < b; i++) s += a; return s; }", OPT_REGS),
            "");
  std::string ic2 = read_all(drv.ic2);
  // a arrives in the accumulator and is moved straight into its register; b
  // arrives on the stack and is loaded from its slot, both before the body.
  size_t from_accumulator = ic2.find("\tmove int a->0r");
  size_t from_slot = ic2.find("\tmove int 0+-1(FP)(b):r");
  size_t body = ic2.find("\tbra ");
  ASSERT_NE(body, std::string::npos) << ic2;
  EXPECT_LT(from_accumulator, body) << ic2;
  EXPECT_LT(from_slot, body) << ic2;
  EXPECT_EQ(ic2.find("(FP)(s)"), std::string::npos) << ic2;  // s lives in a register only
  EXPECT_EQ(ic2.find("(FP)(i)"), std::string::npos) << ic2;
}

// The double slot of an old-style float parameter is a parameter too: when
// it gets a register it is loaded before the conversion reads it.
TEST_F(OptSource, TheDoubleSlotOfAnOldStyleFloatIsLoadedFirst) {
  EXPECT_EQ(compile("int g(a, b) float b; { return a + (int)b; }", OPT_REGS), "");
  std::string ic2 = read_all(drv.ic2);
  size_t load = ic2.find("\tmove double 0+-1(FP)(b):r");  // a arrives in the accumulator
  size_t conversion = ic2.find("\tconvert float 0r");
  ASSERT_NE(load, std::string::npos) << ic2;
  ASSERT_NE(conversion, std::string::npos) << ic2;
  EXPECT_LT(load, conversion);
}

}  // namespace
