// Whole functions through the parser: the IC dump of calls as the front end
// produces them without the optimizer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../common/front_end_test.h"
#include "frontend/declaration.h"
#include "frontend/token_stream.h"
#include "supp/ic.h"

namespace {

class CallsInFunctions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_front_end_suite();
    // This runs once for the suite, after start_front_end_suite has set up the target tables, and
    // the changed entries then hold for each test.
    for (int r = 0; r <= MAXR; r++)  // as the driver does without the optimizer
      if (regsa[r] == 2) regsa[r] = 0;
  }
  void SetUp() override {
    reset_function_compilation();
    // Each test gets a new dump file, so ic1_of reads back only what its own source produced.
    drv.ic1 = std::tmpfile();
  }
  void TearDown() override {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    // Whatever reset_symbols prints to stderr is captured and dropped, which keeps it out of the
    // test output.
    testing::internal::CaptureStderr();
    reset_symbols();
    testing::internal::GetCapturedStderr();
    if (drv.ic1) std::fclose(drv.ic1);
    drv.ic1 = nullptr;
    // reset_function_compilation installed throw_on_exit here. Clearing it keeps an exit outside a
    // test from throwing run_ended.
    raus_hook.exit_run = nullptr;
    diag_reset();
  }
  // The ic1 dump of `source`.
  static std::string ic1_of(const std::string &source) {
    testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    parse_external_declarations();
    pp_release_unit();
    std::string messages = testing::internal::GetCapturedStderr();
    // The sources must compile without any diagnostic. The check is not fatal, so the dump is
    // still returned and compared.
    EXPECT_EQ(messages, "");
    return read_all(drv.ic1);
  }
};

// The search resumes one character after each hit, so overlapping matches count too.
size_t occurrences(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// Both operands travel in registers, hence size=0 on the call. The scratch registers r1 and r0 are
// released only after the result has been fetched into a, and a itself after set-return has used
// it.
TEST_F(CallsInFunctions, MultiplyWithoutOptimizerCallsTheRuntime) {
  EXPECT_EQ(ic1_of("int f(int a){return a*3;}\n"),
            "function f\n"
            "\tallocreg strange r1\n"
            "\tmove int #I3->r1 size=2\n"
            "\tallocreg strange r0\n"
            "\tmove int 0+0(FP)(a):a->r0 size=2\n"
            "\tcall function 0+___mulint16(__mulint16) size=0 =>(unknown)\n"
            "\tallocreg strange a\n"
            "\tget-return int ->a[S]\n"
            "\tfreereg strange r1\n"
            "\tfreereg strange r0\n"
            "\tset-return int a[S]\n"
            "\tfreereg strange a\n"
            "L1\n");
}

// Values held in registers while later calls run are saved and reloaded, and
// every register allocated is released again.
TEST_F(CallsInFunctions, NestedCallsKeepLiveRegisters) {
  std::string d = ic1_of(
      "int g(int x, long y);\nint k(int,int,int);\n"
      "int h(int p){ return g(p+1, 2L) + g(3, (long)p) * k(p, p*p, g(1,2)); }\n");
  // The six calls are g three times, k once, and two runtime multiplications, for p*p and for the
  // product of g and k.
  EXPECT_EQ(occurrences(d, "\tcall "), 6u) << d;
  // Without this check the next comparison would also hold for a dump with no saves at all, as 0
  // equals 0.
  EXPECT_GT(occurrences(d, "move-from-reg"), 0u) << d;
  EXPECT_EQ(occurrences(d, "move-from-reg"), occurrences(d, "move-to-reg")) << d;
  EXPECT_EQ(occurrences(d, "allocreg"), occurrences(d, "freereg")) << d;
}

TEST_F(CallsInFunctions, StructureResultThroughHiddenPointer) {
  std::string d = ic1_of("struct S{long a,b;}; struct S ms(int);\n"
                         "int q(void){ struct S s = ms(1); return s.a; }\n");
  // The int argument is pushed, which leaves the pair a/x to the address of the result slot. That
  // address and the get-return name the same place, 0+8(FP), so the caller reads the structure
  // where the callee was told to put it.
  EXPECT_NE(d.find("\tpush int #I1 size=2\n\tallocreg strange a/x\n\tmove far-pointer4 #0+8(FP)"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("\tget-return struct ->0+8(FP)"), std::string::npos) << d;
}

TEST_F(CallsInFunctions, CallsThroughPointers) {
  // In C, fp(2) and (*fp)(3) mean the same call, so both must print the same indirect operand. The
  // int argument is not pushed, hence size=0.
  std::string d = ic1_of("int (*fp)(int); int r(void){ return fp(2) + (*fp)(3); }\n");
  EXPECT_EQ(occurrences(d, "\tcall function ([far-pointer4]0+_fp(fp)) size=0"), 2u) << d;
}

}  // namespace
