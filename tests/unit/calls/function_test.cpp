// Whole functions through the parser: the IC dump of calls as the front end
// produces them without the optimizer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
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

constexpr int C99_FEATURES = 0x5900F | 0x2100;

class CallsInFunctions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    target_init();
    for (int r = 0; r <= MAXR; r++)
      if (regsa[r] == 2) regsa[r] = 0;
    pp_init_globals();
    connect_scratch_hooks();
    connect_lowering_hooks();
    connect_statement_hooks();
    connect_function_definitions();
  }
  void SetUp() override {
    diag_reset();
    diag.max_errors = 0;
    optflags = 0;
    c99_mode = true;
    reset_symbols();
    symbol_hook.free_clist = free_clist;
    connect_statement_hooks();
    connect_function_definitions();
    init_hooks.parse = assignment_expression;
    init_hooks.type_tree = typing_type_tree;
    init_hooks.check_assignment = typing_check_assignment;
    init_hooks.constant_value = typing_constant_value;
    init_hooks.address_constant = typing_address_constant;
    init_hooks.type_of = typing_type_of;
    init_hooks.free_tree = free_expression;
    connect_lowering_hooks();
    pragma_state_reset();
  }
  void TearDown() override {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    release_call_target_lists();
    testing::internal::CaptureStderr();
    reset_symbols();
    testing::internal::GetCapturedStderr();
    diag_reset();
  }
  // The ic1 dump of `source`.
  static std::string ic1_of(const std::string &source) {
    char *text = nullptr;
    size_t size = 0;
    drv.ic1 = open_memstream(&text, &size);
    testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    parse_external_declarations();
    pp_release_unit();
    std::string messages = testing::internal::GetCapturedStderr();
    std::fclose(drv.ic1);
    drv.ic1 = nullptr;
    std::string s(text, size);
    std::free(text);
    EXPECT_EQ(messages, "");
    return s;
  }
};

size_t occurrences(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST_F(CallsInFunctions, MultiplyWithoutOptimizerCallsTheRuntime) {
  EXPECT_EQ(ic1_of("int f(int a){return a*3;}\n"),
            "function f\n"
            "\tallocreg strange r1\n"
            "\tmove int #I3->r1 size=0\n"
            "\tallocreg strange r0\n"
            "\tmove int 0+0(FP)(a):a->r0 size=0\n"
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
  EXPECT_EQ(occurrences(d, "\tcall "), 6u) << d;
  EXPECT_GT(occurrences(d, "move-from-reg"), 0u) << d;
  EXPECT_EQ(occurrences(d, "move-from-reg"), occurrences(d, "move-to-reg")) << d;
  EXPECT_EQ(occurrences(d, "allocreg"), occurrences(d, "freereg")) << d;
}

TEST_F(CallsInFunctions, StructureResultThroughHiddenPointer) {
  std::string d = ic1_of("struct S{long a,b;}; struct S ms(int);\n"
                         "int q(void){ struct S s = ms(1); return s.a; }\n");
  EXPECT_NE(d.find("\tpush int #I1 size=2\n\tallocreg strange a/x\n\tmove far-pointer4 #0+8(FP)"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("\tget-return struct ->0+8(FP)"), std::string::npos) << d;
}

TEST_F(CallsInFunctions, CallsThroughPointers) {
  std::string d = ic1_of("int (*fp)(int); int r(void){ return fp(2) + (*fp)(3); }\n");
  EXPECT_EQ(occurrences(d, "\tcall function ([far-pointer4]0+_fp(fp)) size=0"), 2u) << d;
}

}  // namespace
