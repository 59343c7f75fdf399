// Pragmas and attribute texts in source text, through the preprocessor and
// the parser: where pragma lines are handled, what they reach, and the
// records that declarations leave behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../common/front_end_test.h"
#include "frontend/declaration.h"
#include "frontend/token_stream.h"
#include "main/driver.h"
#include "machines/65816/machine.h"
#include "main/function_info.h"
#include "supp/ic.h"

namespace {

class PragmaSource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  void SetUp() override {
    reset_function_compilation();
  }
  void TearDown() override {
    debug_mask = 0;
    handle_pragma("section default");
    reset_symbols();
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    raus_hook.exit_run = nullptr;
    pragma_state_reset();
    warning_stack_reset();
    diag_reset();
    optflags = 0;
  }

  // Parses `source` as the driver's unit (file scope stays open); returns
  // standard output, and the message headers in `messages`.
  std::string parse(const std::string &source) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    unit = unit_state{};
    unit.name = "t.c";
    try {
      parse_unit();
    } catch (const run_ended &) {
    }
    pp_release_unit();
    unit = unit_state{};
    messages = headers(::testing::internal::GetCapturedStderr());
    return ::testing::internal::GetCapturedStdout();
  }

  static std::string headers(const std::string &text) { return message_headers(text); }

  // A list line of the dump up to its flags; nullptr: the entry without a variable.
  static std::string entry(const char *name) {
    const var_desc *v = name ? find_var(name, 0) : nullptr;
    char buffer[600];
    std::snprintf(buffer, sizeof buffer, "  %s(%p), flags=", name ? name : "<unknown>", static_cast<const void *>(v));
    return buffer;
  }

  std::string messages;
};

// The attribute texts of every declaration reach the function's record, and
// declaring the function again does not repeat its entries.
TEST_F(PragmaSource, DeclarationsFillTheRecordThatPfiPrints) {
  std::string out = parse(
      "int g, h;\n"
      "__vattr(\"varused(g/h)\") __vattr(\"varchanged(h)\") __vattr(\"regused(a,x)\") int f(void);\n"
      "__vattr(\"noreturn()\") __vattr(\"stack1(12)\") __readsmem(int) int k(void);\n"
      "int f(void);\n"
      "int f(void);\n"
      "#pragma pfi f\n"
      "#pragma pfi k\n");
  EXPECT_EQ(messages, "");
  EXPECT_EQ(out,
            "function_info:\n"
            " all uses have been evaluated\n"
            " all changes have been evaluated\n"
            " all reg-changes have been evaluated\n"
            "  a\n"
            "  x\n"
            " call_list:\n"
            " use_list:\n" +
                entry("g") + "3\n" + entry("h") + "3\n" +
                " change_list:\n" + entry("h") + "3\n" +
                "function_info:\n"
                " all uses have been evaluated\n"
                " call_list:\n"
                " use_list:\n" +
                entry(nullptr) + "3\n" +
                " change_list:\n"
                "stack1: 12\n"
                "stack2: 0\n"
                " never returns\n");
}

// A bad list in a real declaration: its message, and the rest still applies.
TEST_F(PragmaSource, BadAttributeListsReportAtTheDeclaration) {
  std::string out = parse(
      "int g;\n"
      "__vattr(\"varused(g,nosuch);regused(a/q9);nosidefx()\") int f(void);\n"
      "#pragma pfi f\n");
  EXPECT_EQ(messages,
            "error 82 in line 2 of \"t.c\": unknown identifier <nosuch>\n"
            "warning 220 in line 2 of \"t.c\": unknown register \"q9\"\n");
  EXPECT_NE(out.find(entry("g") + "3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  a\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" no side effects\n"), std::string::npos) << out;
}

// A pragma line may stand between any two tokens, also inside a statement;
// the warning pragmas then govern the messages of what follows.
TEST_F(PragmaSource, WarningPragmasInsideStatements) {
  parse(
      "int myp(const char *, ...);\n"
      "void f(void) {\n"
      "  myp(\"%d\",\n"
      "#pragma printflike myp\n"
      "      1.0);\n"
      "  myp(\"%d\", 2.0);\n"
      "#pragma dontwarn 214\n"
      "  myp(\"%d\", 3.0);\n"
      "#pragma popwarn\n"
      "  myp(\"%d\", 4.0);\n"
      "}\n");
  // The first call is checked when its arguments are complete, after the pragma.
  EXPECT_EQ(messages,
            "warning 214 in line 5 of \"t.c\": suspicious format string\n"
            "warning 214 in line 6 of \"t.c\": suspicious format string\n"
            "warning 214 in line 10 of \"t.c\": suspicious format string\n");
}

// Only a declared name can be marked; a pragma before the declaration is
// ignored.
TEST_F(PragmaSource, PrintflikeBeforeTheDeclarationIsIgnored) {
  parse(
      "#pragma printflike myp\n"
      "#pragma scanflike mys\n"
      "int myp(const char *, ...);\n"
      "int mys(const char *, ...);\n"
      "void f(void) { myp(\"%d\", 1.0); }\n");
  EXPECT_EQ(messages, "");
  EXPECT_EQ(find_ext_var("myp")->flags & (V_PRINTFLIKE | V_SCANFLIKE), 0u);
  EXPECT_EQ(find_ext_var("mys")->flags & (V_PRINTFLIKE | V_SCANFLIKE), 0u);
}

// Leading pragmas are handled before the file scope opens, trailing ones at
// the end of the input.
TEST_F(PragmaSource, LeadingAndTrailingPragmasAreHandled) {
  debug_mask = 1;
  std::string out = parse("#pragma opt 6\nint x;\n#pragma only-inline on\n");
  debug_mask = 0;
  size_t opt = out.find("#pragma opt 6\n");
  ASSERT_NE(opt, std::string::npos) << out;
  EXPECT_LT(opt, out.find("enter block 0\n")) << out;
  EXPECT_NE(out.find("only-inline on\n"), std::string::npos) << out;
  EXPECT_EQ(optflags, 6);
  EXPECT_EQ(inline_pragma_state(), 1);
}

// A pragma after a function body is not part of the function: it is handled
// after the function was closed and handed to the optimizer, at file scope.
TEST_F(PragmaSource, PragmasAfterAFunctionBodyComeAfterTheFunction) {
  debug_mask = 1;
  std::string out = parse(
      "int myp(const char *, ...);\n"
      "void f(void) { int myp; myp = 1; { int inner; inner = 2; }\n"
      "#pragma opt 0\n"
      "}\n"
      "#pragma printflike myp\n"
      "#pragma opt 5\n"
      "void g(void) { myp(\"%d\", 1.0); }\n");
  debug_mask = 0;
  size_t optimized = out.find("do_load_parms:\n");  // f's pass through the optimizer
  size_t opt0 = out.find("#pragma opt 0\n"), opt5 = out.find("#pragma opt 5\n");
  ASSERT_NE(optimized, std::string::npos) << out;
  ASSERT_NE(opt0, std::string::npos) << out;
  ASSERT_NE(opt5, std::string::npos) << out;
  EXPECT_LT(opt0, optimized) << out;  // inside the body: f is optimized under it
  EXPECT_LT(out.find("leave block 1 ", optimized), opt5) << out;
  EXPECT_EQ(messages, "warning 214 in line 7 of \"t.c\": suspicious format string\n");
}

// What the handler does not know reaches the code generator: the section
// pragma names the section of the static and external objects after it.
TEST_F(PragmaSource, SectionPragmaReachesTheObjectsAfterIt) {
  parse(
      "int before;\n"
      "#pragma section fardata\n"
      "int inside;\n"
      "static int also;\n"
      "#pragma section default\n"
      "int after;\n");
  EXPECT_EQ(messages, "");
  EXPECT_EQ(find_ext_var("before")->vattr, nullptr);
  ASSERT_NE(find_ext_var("inside")->vattr, nullptr);
  EXPECT_STREQ(find_ext_var("inside")->vattr, "section(\"fardata\");");
  ASSERT_NE(find_var("also", 0), nullptr);
  ASSERT_NE(find_var("also", 0)->vattr, nullptr);
  EXPECT_STREQ(find_var("also", 0)->vattr, "section(\"fardata\");");
  EXPECT_EQ(find_ext_var("after")->vattr, nullptr);
}

// The fi_ pragmas name file-scope objects, static ones too, even inside a
// function whose locals hide them.
TEST_F(PragmaSource, FiPragmasLookAtFileScope) {
  std::string out = parse(
      "int g;\n"
      "static int s;\n"
      "void lib(void);\n"
      "void f(void) {\n"
      "  int g;\n"
      "#pragma finfo lib\n"
      "#pragma fi_uses g 7\n"
      "#pragma fi_uses s 9\n"
      "#pragma fi_changes nosuch 8\n"
      "  g = 1;\n"
      "}\n"
      "#pragma fi_flags 1\n"
      "#pragma pfi lib\n");
  ASSERT_NE(find_var("s", 0), nullptr);
  EXPECT_EQ(out,
            "function_info:\n"
            " all calls have been evaluated\n"
            " call_list:\n"
            " use_list:\n" +
                entry("g") + "7\n" + entry("s") + "9\n" +
                " change_list:\n" +
                entry(nullptr) + "8\n");
}

}  // namespace
