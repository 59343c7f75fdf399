// The preprocessor lexer: token kinds, phases 1 and 2, and its messages.
#include <gtest/gtest.h>

#include "pp_test_util.h"

namespace {

using strings = std::vector<std::string>;

// Kind 0 is white space, so it shows up between the digraphs, which keep kinds of their own here
// (61 to 66). Two dots are not enough for kind 56, so "y..z" gives 55 twice, while "1.2.3" stays
// one number token.
TEST(Lexer, LongestMatchAndKinds) {
  struct row {
    const char *text;
    strings tokens;
  } rows[] = {
      {"a>>=b", {"4:a", "26:", "4:b"}},
      {"x...y..z", {"4:x", "56:", "4:y", "55:", "55:", "4:z"}},
      {"<: :> <% %> %: %:%:", {"61:", "0:", "62:", "0:", "63:", "0:", "64:", "0:", "65:", "0:", "66:"}},
      {"0x1p-3 1e+5 1.2.3 08 .5e", {"3:0x1p-3", "0:", "3:1e+5", "0:", "3:1.2.3", "0:", "3:08", "0:", "3:.5e"}},
      {"$x", {"5:$", "4:x"}},
      {"L\"w\" L'c' 'a' \"s\\\"\"", {"8:L\"w\"", "0:", "9:L'c'", "0:", "9:'a'", "0:", "8:\"s\\\"\""}},
      {"~= -> ## #", {"44:", "0:", "15:", "0:", "58:", "0:", "57:"}},
      // One spelling for each universal character name.
      {"\\u00E9t\\U0001F600\\U000000e9", {"4:\\u00e9t\\U0001f600\\u00e9"}},
      {"caf\\u00e", {"4:caf\\u00e"}},
  };
  for (const row &r : rows) EXPECT_EQ(lex_all(r.text), r.tokens) << r.text;
}

TEST(Lexer, LineEndingsGiveTheSameTokensAndLines) {
  auto lines = [](const std::string &text) {
    pp.features = C99_FEATURES;
    lexer_file f;
    lexer_open_text(f, text);
    std::vector<int64_t> out;
    Token t;
    while (lex_next(f, t) == 0) out.push_back(t.line * 100 + t.kind);
    return out;
  };
  auto lf = lines("a\nb\n\nc\n");
  EXPECT_EQ(lines("a\r\nb\r\n\r\nc\r\n"), lf);
  EXPECT_EQ(lines("a\rb\r\rc\r"), lf);
}

// The backslash in ?\? keeps the compiler of this test from replacing the trigraph itself. With
// three question marks the first stays a token (52) and the other two start the trigraph.
TEST(Lexer, TrigraphsAndSplices) {
  diag_reset();
  EXPECT_EQ(lex_all("a ?\?/\nc"), (strings{"4:a", "0:", "4:c"}));
  EXPECT_EQ(lex_all("?\?=define ?\?<"), (strings{"57:", "4:define", "0:", "45:"}));
  EXPECT_EQ(lex_all("?\?\?="), (strings{"52:", "57:"}));
  EXPECT_EQ(lex_all("a ?\?/\nc", C99_FEATURES & ~PPF_TRIGRAPHS),
            (strings{"4:a", "0:", "52:", "52:", "10:", "1:", "4:c"}));
}

TEST(Lexer, LineCommentsDependOnTheMode) {
  EXPECT_EQ(lex_all("x//**/y"), (strings{"4:x", "2:"}));
  EXPECT_EQ(lex_all("x//**/y", C89_FEATURES), (strings{"4:x", "10:", "2:", "4:y"}));
}

TEST(Lexer, ErrorsEndTheFile) {
  diag_reset();
  diag.max_errors = 0;
  EXPECT_EQ(preprocess("a \"b\nc d\n"), "a");
  EXPECT_EQ(diag.error_count, 1);
  EXPECT_EQ(preprocess("a /* b\nc"), "a");
  EXPECT_EQ(preprocess("a 'b"), "a");
  // preprocess() resets the diagnostics on entry, so this counts the last run only.
  EXPECT_EQ(diag.error_count, 1);
  EXPECT_EQ(preprocess("a // c"), "a");
}

TEST(Lexer, LineCopyKeeps79Characters) {
  pp.features = C99_FEATURES;
  lexer_file f;
  lexer_open_text(f, std::string(100, 'x') + "\nab");
  Token t;
  lex_next(f, t);
  // The copy stops growing at 79, but the token is still read to its end.
  EXPECT_EQ(f.line_copy_length, 79);
  lex_next(f, t);  // the newline
  lex_next(f, t);
  EXPECT_EQ(std::string(f.line_copy, f.line_copy_length), "ab");
}

TEST(Lexer, DigraphsReachTheFrontEndAsTheirTokens) {
  EXPECT_EQ(preprocess("%:define A <:x:>\nA <%%>"), "[ x ] { }");
}

}  // namespace
