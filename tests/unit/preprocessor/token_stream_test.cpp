// The parser's token stream: push-back, identifiers, keywords, the
// preprocessed text file and token objects with several units.
#include <gtest/gtest.h>

#include "frontend/keywords.h"
#include "frontend/token_stream.h"
#include "main/token_object.h"
#include "pp_test_util.h"

namespace {

// The token stream is started last, on a unit that is already open. e_file receives the
// preprocessed text and wpo the token object; either may be null. The caller reads the tokens and
// then calls pp_release_unit().
void start_text(const std::string &text, FILE *e_file = nullptr, FILE *wpo = nullptr) {
  diag_reset();
  diag.max_errors = 0;
  pp_init_globals();
  pp_start_unit_text(text.data(), text.size(), "t.c", C99_FEATURES);
  token_stream_start_unit(nullptr, nullptr, e_file, wpo);
}

// The rewind is also what C requires between writing a stream and reading it. c is an int so that
// EOF stays distinct from a 0xFF byte.
std::string file_text(FILE *f) {
  rewind(f);
  std::string s;
  for (int c; (c = fgetc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

// push_back(a) makes a current again and queues the token it displaces, so b is delivered a second
// time and nothing is lost before c.
TEST(TokenStream, PushBackYieldsTheTokenThatWasCurrent) {
  start_text("a b c");
  next_token();
  Token a;
  save_token(a);
  next_token();
  EXPECT_EQ(current_token.text, "b");
  push_back(a);
  EXPECT_EQ(current_token.text, "a");
  next_token();
  EXPECT_EQ(current_token.text, "b");
  next_token();
  EXPECT_EQ(current_token.text, "c");
  pp_release_unit();
}

TEST(TokenStream, SkipWhiteHandsPragmasOn) {
  // Static, because the handler below is a lambda without captures and could not reach a local
  // vector. It is cleared in case the test runs more than once in a process.
  static std::vector<std::string> seen;
  seen.clear();
  set_pragma_handler([](const char *text) { seen.push_back(text); });
  start_text("#pragma one\n#pragma two 2\nx");
  next_token();
  skip_white();
  EXPECT_EQ(current_token.text, "x");
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two 2"}));
  set_pragma_handler(nullptr);
  pp_release_unit();
}

// Both messages fall into one capture: the first call cuts the 600 characters, the second meets a
// keyword where an identifier is wanted.
TEST(TokenStream, IdentifiersAreCutTo511) {
  start_text(std::string(600, 'q') + " int");
  next_token();
  testing::internal::CaptureStderr();
  copy_identifier(identifier_buffer, true);
  EXPECT_EQ(strlen(identifier_buffer), 511u);
  next_token();
  copy_identifier(identifier_buffer, true);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("(only 511 characters are significant)"), std::string::npos);
  EXPECT_NE(messages.find("illegal use of keyword <int>"), std::string::npos);
  pp_release_unit();
}

// The first flag governs "restrict" and the second "class". The mode is global, so the last call
// sets the one that later tests expect.
TEST(TokenStream, KeywordsPerMode) {
  set_keyword_mode(false, false);
  EXPECT_EQ(is_keyword("restrict"), 0);
  EXPECT_EQ(is_keyword("while"), 1);
  set_keyword_mode(true, false);
  EXPECT_EQ(is_keyword("restrict"), 1);
  EXPECT_EQ(is_keyword("class"), 0);
  set_keyword_mode(true, true);
  EXPECT_EQ(is_keyword("class"), 1);
  set_keyword_mode(true, false);
}

TEST(TokenStream, PreprocessedTextKeepsSourceLines) {
  FILE *e = tmpfile();
  start_text("int\n\n#pragma p q\n  x <: 2 :>;\n", e);
  for (next_token(); !end_of_input; next_token()) {
  }
  EXPECT_EQ(file_text(e), "\n#line 1 \"t.c\"\n int\n\n#pragma p q\n x [ 2 ] ;");
  fclose(e);
  pp_release_unit();
}

TEST(TokenStream, TokenObjectsHoldSeveralUnits) {
  FILE *object = tmpfile();
  write_token_object_header(object);
  std::vector<std::string> written;
  // Both units go into one object behind a single header. S is expanded before it is written, so
  // the object holds the string and not the macro name.
  for (const char *unit : {"int a = 'c';", "#define S \"s\"\nchar *p = S;"}) {
    start_text(unit, nullptr, object);
    for (next_token(); !end_of_input; next_token()) written.push_back(token_text(current_token));
    pp_release_unit();
  }
  rewind(object);
  // The leading zero byte is consumed here, before check_token_object_header() reads on from the
  // byte after it.
  ASSERT_EQ(fgetc(object), 0);
  check_token_object_header(object);
  token_stream_start_unit(object, "obj", nullptr, nullptr);
  std::vector<std::string> read;
  for (next_token(); !end_of_input; next_token()) {
    EXPECT_EQ(current_token.line, 0);
    read.push_back(token_text(current_token));
  }
  EXPECT_EQ(read, written);
  fclose(object);
}

}  // namespace
