// Macro definition limits, definitions from the command line, special macros
// and robustness against hostile input.
#include <gtest/gtest.h>

#include <regex>

#include "pp_test_util.h"

namespace {

// Ends inside an open call that arguments() completes: for n = 2 the two together read "#define
// M(p0,p1) p0", then "M(a0,a1)". The body is the first parameter, so a successful expansion yields
// "a0" for each n.
std::string parameter_list(int n) {
  std::string s = "#define M(";
  for (int i = 0; i < n; i++) s += (i ? ",p" : "p") + std::to_string(i);
  return s + ") p0\nM(";
}

std::string arguments(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += (i ? ",a" : "a") + std::to_string(i);
  return s + ")\n";
}

// 253 parameters is the largest count accepted here and 254 the first one refused. In the refused
// case the name and its parenthesis come through as plain tokens.
TEST(Macros, ParameterLimits) {
  EXPECT_EQ(preprocess(parameter_list(128) + arguments(128)), "a0");
  EXPECT_EQ(diag.error_count, 0);
  EXPECT_EQ(preprocess(parameter_list(253) + arguments(253)), "a0");
  EXPECT_EQ(diag.error_count, 0);
  // The definition fails, so M( is no call.
  EXPECT_EQ(preprocess(parameter_list(254) + arguments(254)).substr(0, 6), "M ( a0");
}

// A name without "=" is defined as 1, while "FOO=" defines it as empty. Repeating the same
// definition is no error, but a different one counts an error and the first value stays: "FOO=2"
// followed by "FOO" still yields 2.
TEST(Macros, DefineFromText) {
  struct row {
    std::vector<const char *> defines;
    const char *source;
    const char *result;
    int errors;
  } rows[] = {
      {{"FOO"}, "FOO", "1", 0},
      {{"FOO="}, "[FOO]", "[ ]", 0},
      {{"F(x)=x+x"}, "F(2)", "2 + 2", 0},
      {{"=3"}, "x", "x", 1},
      {{"FOO", "FOO"}, "FOO", "1", 0},
      {{"FOO=2", "FOO"}, "FOO", "2", 1},
      {{"__LINE__"}, "x", "x", 1},
  };
  for (const row &r : rows) {
    diag_reset();
    diag.max_errors = 0;
    pp_init_globals();
    pp_start_unit_text(r.source, strlen(r.source), "t.c", C99_FEATURES);
    // The definitions go in after the unit is started and before its first token is read, so they
    // are in force for the whole source.
    for (const char *d : r.defines) define_from_text(d);
    std::string out;
    Token t;
    while (pp_next_token(t)) out += (out.empty() ? "" : " ") + std::string(token_text(t));
    pp_release_unit();
    EXPECT_EQ(out, r.result) << r.source;
    EXPECT_EQ(diag.error_count, r.errors) << r.source;
  }
}

TEST(Macros, SpecialMacros) {
  EXPECT_EQ(preprocess("\n\n\n\n\n\n__LINE__ __STDC__"), "7 1");
  EXPECT_EQ(preprocess("#line 3 \"a\\\\b\\c\"\n__FILE__"), "\"a\\\\b\\\\c\"");
  std::string date = preprocess("__DATE__ __TIME__ __AMIGADATE__");
  // Only the shape can be checked, since the values follow the clock. The day needs two digits, so
  // one padded with a blank would not match.
  EXPECT_TRUE(std::regex_match(date, std::regex(R"re("[A-Z][a-z]{2} [0-3][0-9] [0-9]{4}" )re"
                                                R"re("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]" )re"
                                                R"re("\([0-3][0-9]\.[01][0-9]\.[0-9]{2}\)")re")))
      << date;
}

// _Pragma undoes the escapes of its string, while the directive drops the blanks around its text
// but keeps the two between c and d. In the second text #x makes the string during expansion, so
// the operator has to work on expanded tokens too.
TEST(Macros, PragmaOperatorAndDirective) {
  EXPECT_EQ(preprocess("_Pragma(\"a \\\"b\\\"\") x\n#pragma  c  d \nL"), "a \"b\" x c  d L");
  EXPECT_EQ(preprocess("#define P(x) _Pragma(#x)\nP(inner)"), "inner");
}

// Looking for the parenthesis crosses the newline. The first f finds + instead, which must then
// still be delivered; the second finds "(1)" on the next line and is a call.
TEST(Macros, FunctionLikeNameWithoutParenthesisStays) {
  EXPECT_EQ(preprocess("#define f(x) [x]\nf\n+ f\n(1)"), "f + [ 1 ]");
}

// Hostile input: every case ends, with no crash (the sanitizers watch).
TEST(Macros, HostileInputEnds) {
  std::string garbage;
  // A fixed seed makes a failing run repeatable. The unsigned arithmetic wraps by definition, and
  // bits 16 to 23 are used because the low bits of such a generator repeat quickly.
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; i++) {
    seed = seed * 1103515245 + 12345;
    garbage += static_cast<char>(seed >> 16);
  }
  preprocess(garbage);
  // None of the 5000 calls is closed, so the input ends while arguments are still being collected
  // at depth.
  std::string nested = "#define f(x) x\n";
  for (int i = 0; i < 5000; i++) nested += "f(";
  preprocess(nested);
  std::string deep_ifs;
  for (int i = 0; i < 200; i++) deep_ifs += "#if 1\n";
  EXPECT_EQ(preprocess(deep_ifs + "x\n"), "x");
  // Self-reference has to stop: a becomes b, then a again, and there it is left alone. In the next
  // case both the argument's f and the outer one reappear without being expanded again.
  EXPECT_EQ(preprocess("#define a b\n#define b a\na b"), "a b");
  EXPECT_EQ(preprocess("#define f(x) f(x)\nf(f(1))"), "f ( f ( 1 ) )");
}

}  // namespace
