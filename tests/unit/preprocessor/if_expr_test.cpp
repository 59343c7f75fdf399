// #if evaluation: arithmetic, precedence, short-circuiting and errors.
#include <gtest/gtest.h>

#include "pp_test_util.h"

namespace {

// "T", "F" or "error" for the condition `expr`.
std::string condition(const std::string &expr) {
  // The text offers both groups, so a clean run yields exactly "T" or "F". An erroneous condition
  // can still select a group, which is why error_count decides before the output does;
  // preprocess() resets the count, so it belongs to this condition alone.
  std::string text = "#if " + expr + "\nT\n#else\nF\n#endif\n";
  std::string out = preprocess(text);
  return diag.error_count ? "error" : out;
}

// Several rows form pairs that pin down one rule. "-1 > 0u" is true because -1 becomes unsigned,
// and "(0 ? 1u : -1) > 0" is true because the operand not chosen still makes the result unsigned.
// Without the parentheses, > binds tighter than ?:, giving 0. "3 & 5 ^ 1 | 8" runs as 1, then 0,
// then 8.
TEST(IfExpr, Values) {
  struct row {
    const char *expr;
    const char *result;
  } rows[] = {
      {"-1 > 0u", "T"},          {"-1 > 0", "F"},           {"1 ? 2 : (1/0)", "T"},
      {"0 && (1/0)", "F"},       {"1 || 1/0", "T"},         {"2 + 3 * 4 == 14", "T"},
      {"(2 + 3) * 4 == 20", "T"}, {"1 << 63 < 0", "T"},      {"1u << 63 > 0", "T"},
      {"0x7fffffffffffffff + 0 > 0", "T"}, {"0xffffffffffffffff == -1", "T"},
      {"-9 / 2 == -4 && -9 % 2 == -1", "T"}, {"~0 == -1", "T"}, {"!0 + !5 == 1", "T"},
      {"'a' == 97 && '\\n' == 10 && '\\x41' == 65 && '\\101' == 65", "T"},
      {"UNDEFINED", "F"},        {"defined UNDEFINED || defined(__LINE__)", "T"},
      {"1 ? 0 : 1 ? 1 : 1", "F"}, {"3 & 5 ^ 1 | 8", "T"},   {"10LL - 10ull", "F"},
      {"0 ? 1 : -1 > 0", "F"},   {"(0 ? 1u : -1) > 0", "T"},
      {"1/0", "error"},          {"(1", "error"},           {"1 ? 2", "error"},
      {"1 +", "error"},          {"* 2", "error"},          {"\"s\"", "error"},
      {"1 2", "error"},          {"1.0", "error"},          {"12abc", "error"},
      {"'\\q'", "error"},        {"''", "error"},           {"x = 1", "error"},
  };
  for (const row &r : rows) EXPECT_EQ(condition(r.expr), r.result) << r.expr;
}

// Taking the left operand of "1, 0" would give "T". An "F" also shows that the comma is not
// counted as an error, since condition() would then return "error".
TEST(IfExpr, EvaluatedCommaWarnsAndGivesTheRightOperand) {
  EXPECT_EQ(condition("1, 0"), "F");
  EXPECT_EQ(condition("0 && (1, 1)"), "F");
}

// A bare #if reports an error yet its group is kept, while a bare #elif is passed over in favour
// of #else. A macro that expands to nothing leaves the same empty condition as a bare #if.
TEST(IfExpr, ErrorsTakeTheIfButNotTheElif) {
  EXPECT_EQ(preprocess("#if\na\n#endif\n"), "a");
  EXPECT_EQ(preprocess("#if 0\na\n#elif\nb\n#else\nc\n#endif\n"), "c");
  EXPECT_EQ(preprocess("#define E\n#if E\na\n#endif\n"), "a");
}

// D stands for both spellings of the operator, with and without parentheses. The first text gives
// 1 && 0 because X is not defined; defining X turns it into 1 && 1.
TEST(IfExpr, DefinedProducedByExpansion) {
  EXPECT_EQ(preprocess("#define D defined(D) && defined X\n#if D\na\n#else\nb\n#endif\n"), "b");
  EXPECT_EQ(preprocess("#define X\n#define D defined(D) && defined X\n#if D\na\n#endif\n"), "a");
}

// The first character lands in the higher byte: 0x61 * 256 + 0x62 is 0x6162.
TEST(IfExpr, MulticharacterConstantsCombineBytes) {
  EXPECT_EQ(condition("'ab' == 0x6162"), "T");
}

}  // namespace
