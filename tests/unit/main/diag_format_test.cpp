// Formats of the diagnostics: headers by class, source echo, include stack,
// strip-path, warnings-as-errors, the error limit and the preprocessor entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "main/diag.h"
#include "main/messages.h"

namespace {

// Each test puts the global diag and diag_pos into a known state, raises messages through error,
// internal_error, pp_error or pp_warning, and compares the stderr text, the error count or the
// exit code. Some tests look only at the tables and lookups behind those messages. Because the
// state is global, it is reset on both sides of every test. Messages that end the run go through
// EXPECT_EXIT, which runs them in a child process, so counts raised there do not reach the test
// itself.
class DiagFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    diag_reset();
    // Zero switches the limit off, so a test may raise many errors without ending the run. Tests
    // of the limit set their own value after this.
    diag.max_errors = 0;
  }
  void TearDown() override { diag_reset(); }

  // Puts the parser at line `line` of `file` with `text` as the current source line.
  static void at_source(const char *file, int line, const char *text) {
    diag_pos.pp_line = text;
    diag_pos.pp_line_length = static_cast<int>(strlen(text));
    // The preprocessor's file and the token's file start out equal; a test that needs them to
    // differ overwrites pp_file after this call.
    diag_pos.pp_file = file;
    // Without this flag the header prints line -1, whatever token_line holds.
    diag_pos.have_token = true;
    diag_pos.token_file = file;
    diag_pos.token_line = line;
  }

  // Runs f between the start and the end of the capture and returns everything it wrote to stderr.
  // Captures cannot be nested, and f must return, so calls that end the run use EXPECT_EXIT
  // instead.
  template <typename F>
  static std::string stderr_of(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(DiagFormat, NoPositionHeaderHasKindAndNumberOnly) {
  EXPECT_EQ(stderr_of([] { error(2, "o"); }), "warning 2: Flag <o> specified more than once\n");
  // Message 2 is a warning, so it is printed without being counted.
  EXPECT_EQ(diag.error_count, 0);
}

TEST_F(DiagFormat, SourcePositionEchoesTheLineCutAtItsLength) {
  static const char buffer[] = "int x = 1garbage after the recorded length";
  at_source("dir/a.c", 12, buffer);
  // "int x = 1" has 9 characters. The echo must stop there, by the recorded length and not at the
  // end of the string.
  diag_pos.pp_line_length = 9;
  EXPECT_EQ(stderr_of([] { error(8); }),
            ">int x = 1\nerror 8 in line 12 of \"dir/a.c\": need a struct or union to get a member\n");
  EXPECT_EQ(diag.error_count, 1);
}

TEST_F(DiagFormat, WithoutCurrentTokenTheLineIsMinusOne) {
  at_source("a.c", 5, "x");
  // token_line is still 5, yet the header falls back to -1.
  diag_pos.have_token = false;
  EXPECT_EQ(stderr_of([] { error(54); }), ">x\nwarning 54 in line -1 of \"a.c\": ; expected\n");
}

TEST_F(DiagFormat, AfterTheEndOfInputTheEchoIsEOF) {
  at_source("a.c", 5, "x");
  diag_pos.input_ended = true;
  EXPECT_EQ(stderr_of([] { error(54); }), ">EOF\nwarning 54 in line 5 of \"a.c\": ; expected\n");
}

TEST_F(DiagFormat, StripPathCutsAfterTheLastSlashColonOrBackslash) {
  diag.strip_path = true;
  // In "x\\y/z:c.c" all three separators occur and the colon comes last, so the cut is at the
  // rightmost of them, not at the last slash. "c.c" has no separator and stays whole.
  for (const char *file : {"a/b/c.c", "C:c.c", "x\\y/z:c.c", "c.c"}) {
    at_source(file, 1, "");
    EXPECT_EQ(stderr_of([] { error(54); }), ">\nwarning 54 in line 1 of \"c.c\": ; expected\n") << file;
  }
}

TEST_F(DiagFormat, IncludeStackInnermostFirstUnlessSwitchedOff) {
  // Frames are stored outermost first, so the printer has to walk from the last index down to 0:
  // outer.h:7 comes out before main.c:3.
  static const include_frame frames[] = {{"main.c", 3}, {"outer.h", 7}};
  at_source("inner.h", 2, "int;");
  diag_pos.includes = frames;
  diag_pos.include_count = 2;
  const std::string head = ">int;\nerror 8 in line 2 of \"inner.h\": need a struct or union to get a member\n";
  EXPECT_EQ(stderr_of([] { error(8); }),
            head + "\tincluded from file \"outer.h\":7\n\tincluded from file \"main.c\":3\n");
  diag.no_include_stack = true;
  EXPECT_EQ(stderr_of([] { error(8); }), head);
}

TEST_F(DiagFormat, NoPositionMessagesHaveNoIncludeStack) {
  static const include_frame frames[] = {{"main.c", 3}};
  diag_pos.includes = frames;
  diag_pos.include_count = 1;
  // A frame is set, but the stack belongs to a source position and message 2 prints none.
  EXPECT_EQ(stderr_of([] { error(2, "o"); }), "warning 2: Flag <o> specified more than once\n");
}

TEST_F(DiagFormat, FunctionAndIcPositions) {
  diag_pos.function_name = "f";
  EXPECT_EQ(stderr_of([] { error(148, "l1"); }), "warning 148 in function \"f\": label <l1> was never used\n");
  // Class 0x400: the IC's line when it has one, else the function.
  EXPECT_EQ(stderr_of([] { error(210); }),
            "warning 210 in function \"f\": division by zero (result set to 0)\n");
  diag_pos.have_ic = true;
  diag_pos.ic_file = "src/b.c";
  diag_pos.ic_line = 0;
  EXPECT_EQ(stderr_of([] { error(210); }),
            "warning 210 in function \"f\": division by zero (result set to 0)\n");
  diag_pos.ic_line = 33;
  EXPECT_EQ(stderr_of([] { error(210); }),
            "warning 210 in line 33 of \"src/b.c\": division by zero (result set to 0)\n");
}

// After the reset no function name is set. The header then prints a fixed placeholder in the
// name's place.
TEST_F(DiagFormat, FunctionNameBeforeAnyFunction) {
  EXPECT_EQ(stderr_of([] { error(148, "l"); }),
            "warning 148 in function \"shouldn't happen!\": label <l> was never used\n");
}

TEST_F(DiagFormat, ReplayedTokensHaveNoPosition) {
  at_source("a.c", 5, "x");
  // This flag overrides both kinds of position: message 148 loses its function part, message 8 its
  // echo, line and file. Later tests set it to get short headers.
  diag_pos.replaying_tokens = true;
  EXPECT_EQ(stderr_of([] { error(148, "l"); }), "warning 148: label <l> was never used\n");
  EXPECT_EQ(stderr_of([] { error(8); }), "error 8: need a struct or union to get a member\n");
}

TEST_F(DiagFormat, WarningsAsErrorsCountsPromotedWarnings) {
  diag.warnings_as_errors = true;
  at_source("a.c", 1, "x");
  // The promoted warning keeps its "warning 54" header and gets a second line saying that it was
  // treated as an error; the count is what really changes.
  EXPECT_EQ(stderr_of([] { error(54); }),
            ">x\nwarning 54 in line 1 of \"a.c\": ; expected\nwarning 54 treated as error [-warnings-as-errors]\n");
  EXPECT_EQ(diag.error_count, 1);
  // A suppressed warning stays silent and is not counted.
  EXPECT_EQ(stderr_of([] { error(163); }), "");
  EXPECT_EQ(diag.error_count, 1);
}

TEST_F(DiagFormat, SuppressedByDefaultUntilEnabled) {
  EXPECT_EQ(stderr_of([] { error(163); }), "");
  // The handler takes the option's text from the equals sign on.
  warn_handler("=163");
  EXPECT_EQ(stderr_of([] { error(163); }), ">\nwarning 163 in line -1 of \"\": #pragma used\n");
}

TEST_F(DiagFormat, ErrorLimitEndsTheRunAtTheLimit) {
  diag.max_errors = 3;
  // The third error brings the count to 3, which equals the limit, and ends the run with code 1.
  // The pattern has no start anchor, so the three messages before it do not matter.
  EXPECT_EXIT(
      {
        error(8);
        error(8);
        error(8);
      },
      ::testing::ExitedWithCode(1), "Maximum number of errors reached!\n3 errors found!\n");
}

TEST_F(DiagFormat, MessagesWithoutLimitClassPassTheLimitButNothingFollows) {
  diag.max_errors = 1;
  diag_pos.replaying_tokens = true;
  // Message 147 lifts the count to 1, the limit, but the run goes on. An error such as 8 would
  // have ended it at this point.
  EXPECT_EQ(stderr_of([] { error(147, "l"); }), "error 147: label <l> was never defined\n");
  EXPECT_EQ(diag.error_count, 1);
  // Past the limit nothing is reported, warnings included.
  EXPECT_EQ(stderr_of([] {
              // The count already stands at the limit, so all three are dropped and the count
              // stays 1.
              error(147, "m");
              error(54);
              error(8);
            }),
            "");
  EXPECT_EQ(diag.error_count, 1);
}

TEST_F(DiagFormat, ZeroLimitMeansNoLimit) {
  diag_pos.replaying_tokens = true;
  // The result is ignored; the capture only keeps 50 messages out of the test output.
  stderr_of([] {
    for (int i = 0; i < 50; i++) error(8);
  });
  EXPECT_EQ(diag.error_count, 50);
}

TEST_F(DiagFormat, FatalMessageAbortsAfterItsText) {
  diag_pos.replaying_tokens = true;
  // Anchors at both ends fix the whole output: the message, then "aborting...", then the error
  // count.
  EXPECT_EXIT(error(12), ::testing::ExitedWithCode(1), "^error 12: out of memory\naborting...\n1 error found!\n$");
}

TEST_F(DiagFormat, InternalErrorNamesModuleAndLine) {
  diag_pos.replaying_tokens = true;
  // The arguments fill the text of message 158 in order: number, line, module.
  EXPECT_EXIT(internal_error(0, 42, "supp.c"), ::testing::ExitedWithCode(1),
              "^error 158: internal error 0 in line 42 of file supp.c !!\naborting...\n1 error found!\n$");
  // Number -1 leads to message 158 too, with the remaining arguments filling its text in the same
  // order.
  EXPECT_EXIT(error(-1, 0, 7, "opt.c"), ::testing::ExitedWithCode(1),
              "^error 158: internal error 0 in line 7 of file opt.c !!\naborting");
}

TEST_F(DiagFormat, InternalErrorEndsTheRunEvenWhenSuppressedByPragma) {
  diag_pos.replaying_tokens = true;
  // Message 158 is now marked as suppressed, so ending the run must not depend on whether its text
  // is printed.
  push_warning_state("158", false);
  EXPECT_EXIT(internal_error(0, 1, "main.c"), ::testing::ExitedWithCode(1), "");
}

// The part after the last "src/" decides: "/a/src/b/src/preprocessor/lex.cpp" gives
// preprocessor.c. Some file names have a module of their own, as cse.cpp and cse_global.cpp both
// give cse.c, while driver.cpp beside them takes its directory's name, opt.c. A path without
// "src/" uses the file's own name.
TEST_F(DiagFormat, ModuleNamesOfSourcePaths) {
  struct {
    const char *path, *module;
  } cases[] = {
      {"/work/x/src/supp/types.cpp", "supp.c"},
      {"/work/x/src/main/diag.cpp", "main.c"},
      {"/work/x/src/opt/cse.cpp", "cse.c"},
      {"/work/x/src/opt/cse_global.cpp", "cse.c"},
      {"/work/x/src/opt/driver.cpp", "opt.c"},
      {"/work/x/src/frontend/type_expr_fold.cpp", "type_expr.c"},
      {"/work/x/src/frontend/token_stream.cpp", "frontend.c"},
      {"src/ic/gen.cpp", "ic.c"},
      {"/w/src/machines/65816/calls.cpp", "machines/65816/machine.c"},
      {"/w/src/machines/65816/sub/x.cpp", "machines/65816/machine.c"},
      {"/a/src/b/src/preprocessor/lex.cpp", "preprocessor.c"},
      {"/elsewhere/loose.cpp", "loose.c"},
  };
  for (const auto &c : cases) EXPECT_STREQ(module_of_path(c.path), c.module) << c.path;
  // This compares the pointers, not the characters: two paths of one module must return the same
  // string object.
  EXPECT_EQ(module_of_path("/a/src/opt/x.cpp"), module_of_path("/b/src/opt/y.cpp"));
}

// ---- preprocessor entries ----------------------------------------------------------

TEST_F(DiagFormat, PreprocessorMessagesShowThePreprocessorsLine) {
  at_source("a.c", 40, "#else");
  diag_pos.pp_file = "inc.h";
  EXPECT_EQ(stderr_of([] { pp_error(7, "#else after #else"); }),
            ">#else\nerror 189 in line 7 of \"inc.h\": #else after #else\n");
  EXPECT_EQ(diag.error_count, 1);
}

TEST_F(DiagFormat, PreprocessorLookupPrefersPreprocessorRecords) {
  EXPECT_EQ(pp_message_number("identifier expected"), 181);
  // Message 12 has the same text, but the preprocessor's record wins.
  EXPECT_EQ(pp_message_number("out of memory"), 196);
  EXPECT_EQ(pp_message_number("too many arguments to macro"), 275);
  // The lookup compares the format as written, with its %s not yet filled in.
  EXPECT_EQ(pp_message_number("file '%s' not found"), 248);
  // Texts without a preprocessor record fall back to the whole table.
  EXPECT_EQ(pp_message_number("; expected"), 54);
  EXPECT_EQ(pp_message_number("no such text"), -1);
}

TEST_F(DiagFormat, DirectiveTextsBecomeErrorOrWarningMessages) {
  EXPECT_EQ(pp_message_number("#warning%s"), 325);
  EXPECT_EQ(pp_message_number("#error%s"), 292);
  // Table texts beginning with '#' keep their own records.
  EXPECT_EQ(pp_message_number("#else after #else"), 189);
  EXPECT_EQ(pp_message_number("#endif without #if"), 190);
  // Any other '#' text is a directive's raw line.
  EXPECT_EQ(pp_message_number("#wanything"), 325);
  EXPECT_EQ(pp_message_number("#error stop"), 292);
  at_source("a.c", 1, "#warning  hi");
  const std::string expected = ">#warning  hi\nwarning 325 in line 3 of \"a.c\": #warning  hi\n";
  EXPECT_EQ(stderr_of([] { pp_warning(3, "#warning%s", "  hi"); }), expected);
  EXPECT_EQ(stderr_of([] { pp_warning(3, "#warning  hi"); }), expected);
  // A raw directive line is printed as it stands. Used as a format, its %d would read an argument
  // that was not passed and %% would shrink to one percent sign.
  EXPECT_EQ(stderr_of([] { pp_error(4, "#error %d%%"); }),
            ">#warning  hi\nerror 292 in line 4 of \"a.c\": #error %d%%\n");
}

TEST_F(DiagFormat, TextsWithoutTableRecordAreNumberedAfterTheTable) {
  // The order matters: text i has number MESSAGE_COUNT + i. "division by 0" has index 9 and number
  // 384, which puts MESSAGE_COUNT at 375. A text left out would leave a null pointer at the end of
  // this array.
  const char *texts[PP_EXTRA_MESSAGE_COUNT] = {
      "too many levels of conditional inclusion (max 63)", "non-standard line number in #line",
      "out-of-bound line number for #line", "wide string for #line", "trailing garbage in #line",
      "wide string for #include", "rogue #else in code compiled out", "rogue #elif in code compiled out",
      "trailing garbage in #ifndef", "division by 0", "invalid integer constant '%s'",
      "invalid escape sequence '\\%c'", "empty character constant", "multicharacter constant",
      "more arguments to macro than the ISO limit (127)", "too many arguments in macro definition (max 253)",
      "macro call with %d arguments (ISO specifies 127 max)"};
  for (int i = 0; i < PP_EXTRA_MESSAGE_COUNT; i++) {
    EXPECT_EQ(pp_message_number(texts[i]), MESSAGE_COUNT + i) << texts[i];
    EXPECT_TRUE(message_record(MESSAGE_COUNT + i)->cls & MSG_PREPROCESSOR);
  }
  at_source("a.c", 1, "#if 1/0");
  EXPECT_EQ(stderr_of([] { pp_error(9, "division by 0"); }),
            ">#if 1/0\nerror 384 in line 9 of \"a.c\": division by 0\n");
  EXPECT_EQ(stderr_of([] { pp_warning(2, "multicharacter constant"); }),
            ">#if 1/0\nwarning 388 in line 2 of \"a.c\": multicharacter constant\n");
  EXPECT_EQ(stderr_of([] { pp_error(2, "invalid escape sequence '\\%c'", 'q'); }),
            ">#if 1/0\nerror 386 in line 2 of \"a.c\": invalid escape sequence '\\q'\n");
}

TEST_F(DiagFormat, TableShape) {
  EXPECT_STREQ(messages[MESSAGE_COUNT].text, "");
  EXPECT_EQ(messages[MESSAGE_COUNT].cls, 0);
  // Valid numbers run from 0 to ALL_MESSAGE_COUNT - 1; outside them the lookup returns null, so
  // callers with unchecked numbers must test the result.
  EXPECT_EQ(message_record(ALL_MESSAGE_COUNT), nullptr);
  EXPECT_EQ(message_record(-1), nullptr);
  // internal_error passes two ints and a string, so the order of these conversions must stay as it
  // is.
  EXPECT_STREQ(messages[158].text, "internal error %d in line %d of file %s !!");
  EXPECT_EQ(messages[158].cls, 0x19);
}

}  // namespace
