// MISRA rule configuration: option syntax, validation errors, rule states,
// the 2004 rule table and the report format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "main/diag.h"
#include "main/misra.h"

namespace {

// The tests drive the global misra state through the version selection and the two rule options,
// then read the state of single rules or capture the reports. A rule is not chosen, reported or
// off, and the order of the options decides which. Warn options and the version selection switch
// checking on and fix the version, while dontwarn options only mark rules. Contradicting or
// malformed options end the run, so they are tested in child processes. The state is reset before
// each test because a fixed version would refuse options of the other one.
class Misra : public ::testing::Test {
 protected:
  void SetUp() override {
    misra_reset();
    diag_reset();
    diag_pos = diag_position{};
  }
  void TearDown() override { misra_reset(); }

  // Chapter and rule index the array directly, both counted from 1. A pair inside the array need
  // not be a rule of the table.
  static int state_2004(int chapter, int rule) { return misra.rules_2004[chapter][rule]; }

  // Number of 2004 table rules with the given state.
  static int count_2004(int state) {
    int n = 0;
    // The walk stops at the entry with chapter 0 and looks only at rules in the table, so array
    // elements between and beyond them are not counted.
    for (const misra_rule *m = misra_2004_rules; m->chapter; m++)
      if (state_2004(m->chapter, m->rule) == state) n++;
    return n;
  }
};

using MisraDeathTest = Misra;

// Fatal command-line errors have no source position and end the run.
std::string fatal(int n, const std::string &text) {
  // The result is a regular expression, so parentheses and dots in the text must come escaped. It
  // has no end anchor, as the error count follows "aborting...".
  return "^error " + std::to_string(n) + ": " + text + "\naborting...\n";
}

// ---- the rule table ----------------------------------------------------------------

TEST_F(Misra, TableHas141RulesInChapterOrderEndedByEmptyEntry) {
  int count = 0;
  const misra_rule *prev = nullptr;
  for (const misra_rule *m = misra_2004_rules; m->chapter; m++, count++) {
    EXPECT_EQ(m->cls, 0x5) << m->chapter << "." << m->rule;
    EXPECT_GT(strlen(m->headline), 0u) << m->chapter << "." << m->rule;
    // The rule number indexes the state array, so it must not exceed this bound.
    ASSERT_LE(m->rule, MISRA_2004_MAX_RULE);
    // Each chapter's rules run 1, 2, 3 ... and chapters follow one another.
    if (prev && prev->chapter == m->chapter) {
      EXPECT_EQ(m->rule, prev->rule + 1) << m->chapter << "." << m->rule;
    } else {
      EXPECT_EQ(m->rule, 1) << m->chapter;
      // The first entry must be 1.1, and a new chapter must be exactly one higher, so neither a
      // gap nor a repeated chapter passes.
      EXPECT_EQ(m->chapter, prev ? prev->chapter + 1 : 1);
    }
    prev = m;
  }
  EXPECT_EQ(count, MISRA_2004_RULE_COUNT);
  EXPECT_EQ(count, 141);
  // Loops over the table rely on this entry, at index 141, to stop.
  const misra_rule &end = misra_2004_rules[MISRA_2004_RULE_COUNT];
  EXPECT_EQ(end.chapter, 0);
  EXPECT_EQ(end.rule, 0);
  EXPECT_STREQ(end.headline, "");
}

TEST_F(Misra, TableRulesPerChapter) {
  // Element 0 is padding so that the chapter number can be the index. The values add up to 141,
  // the size of the table.
  const int last_rule[MISRA_2004_CHAPTERS + 1] = {0,  5, 4, 6, 2, 7,  5,  1,  12, 3, 6, 5,
                                                  13, 7, 10, 5, 10, 6, 4, 17, 12, 1};
  for (int c = 1; c <= MISRA_2004_CHAPTERS; c++) {
    // For chapter 14 this finds rule 10, while rules 11 and 0 give null. A missing rule is
    // reported by a null result, not by an error.
    EXPECT_NE(misra_find_2004_rule(c, last_rule[c]), nullptr) << c;
    EXPECT_EQ(misra_find_2004_rule(c, last_rule[c] + 1), nullptr) << c;
    EXPECT_EQ(misra_find_2004_rule(c, 0), nullptr) << c;
  }
  EXPECT_EQ(misra_find_2004_rule(22, 1), nullptr);
}

TEST_F(Misra, TableEdgesCarryTheirHeadlines) {
  EXPECT_EQ(misra_2004_rules[0].chapter, 1);
  EXPECT_EQ(misra_2004_rules[0].rule, 1);
  EXPECT_STREQ(misra_2004_rules[0].headline,
               "All code shall conform to ISO/IEC 9899:1990 \"Programming languages - C\", amended "
               "and corrected by ISO/IEC 9899/COR1:1995, ISO/IEC 9899/AMD1:1995, and ISO/IEC "
               "9899/COR2:1996.");
  const misra_rule &last = misra_2004_rules[MISRA_2004_RULE_COUNT - 1];
  EXPECT_EQ(last.chapter, 21);
  EXPECT_EQ(last.rule, 1);
  EXPECT_STREQ(last.headline,
               "Minimisation of run-time failures shall be ensured by the use of at least one of: "
               "(a) static analysis tools/techniques; (b) dynamic testing; (c) explicit coding "
               "for the avoidance of run-time failures.");
  EXPECT_STREQ(misra_find_2004_rule(12, 13)->headline,
               "The increment (++) and decrement (--) operators should not be mixed with other "
               "operators in an expression.");
  EXPECT_STREQ(misra_find_2004_rule(19, 17)->headline,
               "All #else, #elif and #endif preprocessor directives shall reside in the same file "
               "as the #if or #ifdef directive to which they are related.");
}

// ---- version selection ------------------------------------------------------------

TEST_F(Misra, StartsOffWithNoVersion) {
  EXPECT_FALSE(misra.checking);
  EXPECT_EQ(misra.version, 0);
  // Not chosen differs from off: selecting a version later switches on the first kind and leaves
  // the second alone.
  EXPECT_EQ(count_2004(MISRA_NOT_CHOSEN), MISRA_2004_RULE_COUNT);
}

TEST_F(Misra, Version1998SwitchesOnEvery1998Rule) {
  misra_select_version(1998);
  EXPECT_TRUE(misra.checking);
  EXPECT_EQ(misra.version, 1998);
  // The array is used from 1 to MISRA_1998_RULES; element 0 is no rule.
  for (int r = 1; r <= MISRA_1998_RULES; r++) EXPECT_EQ(misra.rules_1998[r], MISRA_REPORTED) << r;
  EXPECT_EQ(count_2004(MISRA_NOT_CHOSEN), MISRA_2004_RULE_COUNT);
}

TEST_F(Misra, Version2004KeepsRulesSwitchedOff) {
  // Given before the version is selected, this must survive the selection, which fills in only
  // rules without a state.
  misra_dontwarn_handler("=12.5");
  EXPECT_FALSE(misra.checking);
  EXPECT_EQ(misra.version, 0);  // misradontwarn fixes no version
  misra_select_version(2004);
  EXPECT_TRUE(misra.checking);
  EXPECT_EQ(misra.version, 2004);
  EXPECT_EQ(state_2004(12, 5), MISRA_OFF);
  // 141 rules less 12.5 leaves 140.
  EXPECT_EQ(count_2004(MISRA_REPORTED), MISRA_2004_RULE_COUNT - 1);
  EXPECT_EQ(misra.rules_1998[1], MISRA_NOT_CHOSEN);
}

TEST_F(Misra, VersionAgreeingWithRuleOptionIsAccepted) {
  // This already fixes version 1998, but switches on rule 5 alone. Selecting the same version then
  // adds the rest, up to 127.
  misra_warn_handler("=misra98rule:5");
  misra_select_version(1998);
  EXPECT_EQ(misra.version, 1998);
  EXPECT_EQ(misra.rules_1998[127], MISRA_REPORTED);
}

TEST_F(MisraDeathTest, WrongVersionValues) {
  for (int64_t v : {0, 1999, 2003, -1998}) {
    // Starts each value from a state without a version, so the refusal can only come from the
    // value itself.
    misra_reset();
    EXPECT_EXIT(misra_select_version(v), ::testing::ExitedWithCode(1),
                fatal(328, "Wrong MISRA version \\(" + std::to_string(v) +
                               "\\) specified for flag -misra"))
        << v;
  }
}

TEST_F(MisraDeathTest, VersionContradictingRuleOption) {
  // A chapter and rule pair fixes version 2004.
  misra_warn_handler("=10.1");
  EXPECT_EXIT(misra_select_version(1998), ::testing::ExitedWithCode(1),
              fatal(328, "Wrong MISRA version \\(1998\\) specified for flag -misra"));
  // Needed before the next option: with 2004 still fixed, naming a 1998 rule would end the test
  // program itself, outside any child process.
  misra_reset();
  misra_warn_handler("=misra98rule=3");
  EXPECT_EXIT(misra_select_version(2004), ::testing::ExitedWithCode(1),
              fatal(328, "Wrong MISRA version \\(2004\\) specified for flag -misra"));
}

// ---- rule options -------------------------------------------------------------------

TEST_F(Misra, WarnChapterSwitchesOnThatChapterOnly) {
  misra_warn_handler("=chapter21");
  EXPECT_TRUE(misra.checking);
  EXPECT_EQ(misra.version, 2004);
  EXPECT_EQ(state_2004(21, 1), MISRA_REPORTED);
  // Chapter 21 has a single rule.
  EXPECT_EQ(count_2004(MISRA_REPORTED), 1);
  EXPECT_EQ(state_2004(21, 2), MISRA_NOT_CHOSEN);  // not a rule of the table
}

TEST_F(Misra, ChapterComparesSixLetters) {
  // Only "chapte" is compared and the seventh character is skipped, so the number 14 is read after
  // the x. The same reading makes "=chapterX" a syntax error, because no number follows.
  misra_dontwarn_handler("=chaptex14");
  for (int r = 1; r <= 10; r++) EXPECT_EQ(state_2004(14, r), MISRA_OFF) << r;
  EXPECT_EQ(count_2004(MISRA_OFF), 10);
}

TEST_F(Misra, RuleOptionsActInOrder) {
  misra_warn_handler("=chapter12");
  misra_dontwarn_handler("=12.5");
  misra_warn_handler("=1.1");
  EXPECT_EQ(state_2004(12, 4), MISRA_REPORTED);
  EXPECT_EQ(state_2004(12, 5), MISRA_OFF);
  EXPECT_EQ(state_2004(1, 1), MISRA_REPORTED);
  // Chapter 12 brings 13 rules, 12.5 takes one away and 1.1 adds one, which gives 13 again.
  EXPECT_EQ(count_2004(MISRA_REPORTED), 13);
  // Naming a rule in a warn option overrides an earlier off, which selecting a version does not
  // do.
  misra_warn_handler("=12.5");
  EXPECT_EQ(state_2004(12, 5), MISRA_REPORTED);
}

TEST_F(Misra, Single1998RuleWithAnySeparator) {
  // The character after "misra98rule" is skipped whatever it is: an equals sign, a colon and a
  // blank all work here.
  misra_warn_handler("=misra98rule=1");
  misra_warn_handler("=misra98rule:127");
  misra_dontwarn_handler("=misra98rule 64");
  EXPECT_TRUE(misra.checking);
  EXPECT_EQ(misra.version, 1998);
  EXPECT_EQ(misra.rules_1998[1], MISRA_REPORTED);
  EXPECT_EQ(misra.rules_1998[127], MISRA_REPORTED);
  EXPECT_EQ(misra.rules_1998[64], MISRA_OFF);
  EXPECT_EQ(misra.rules_1998[2], MISRA_NOT_CHOSEN);
}

TEST_F(Misra, DontwarnLeavesCheckingAndVersionAlone) {
  misra_dontwarn_handler("=misra98rule=7");
  misra_dontwarn_handler("=3.1");  // no version fixed: both sets may be named
  EXPECT_FALSE(misra.checking);
  EXPECT_EQ(misra.version, 0);
  EXPECT_EQ(misra.rules_1998[7], MISRA_OFF);
  EXPECT_EQ(state_2004(3, 1), MISRA_OFF);
}

// One refused option: warn picks the handler, text is the option from its equals sign on, and
// stderr_text is the regular expression for the output.
struct bad_option {
  bool warn;
  const char *text;
  std::string stderr_text;
};

// Adds the parameter to the Misra fixture, so the state is reset before every case.
class MisraOptionErrors : public Misra, public ::testing::WithParamInterface<bad_option> {};

TEST_P(MisraOptionErrors, EndTheRun) {
  const bad_option &c = GetParam();
  // Both handlers have the same signature, so the condition can select the one to call.
  EXPECT_EXIT((c.warn ? misra_warn_handler : misra_dontwarn_handler)(c.text),
              ::testing::ExitedWithCode(1), c.stderr_text);
}

// Syntax is checked before existence: "=10." lacks a number and is a syntax error, while "=-3.1"
// reads well and is refused as an unknown rule. An unknown chapter is shown with rule 0, as in
// 22.0. A number too large for an int is cut to 2147483647 in the message, but the option text is
// repeated as given.
const bad_option option_errors[] = {
    {true, "", fatal(4, "Flag <misrawarn> needs value")},
    {false, "12.5", fatal(4, "Flag <misradontwarn> needs value")},
    {true, "=", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=10", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=10.", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=.1", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=10.1x", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=rule10.1", fatal(327, "Flag <misrawarn>: syntax error")},
    {false, "=chapter", fatal(327, "Flag <misradontwarn>: syntax error")},
    {false, "=chapte", fatal(327, "Flag <misradontwarn>: syntax error")},
    {false, "=chapterX", fatal(327, "Flag <misradontwarn>: syntax error")},
    {true, "=misra98rule", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=misra98rule=", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=misra98rule=12a", fatal(327, "Flag <misrawarn>: syntax error")},
    {true, "=misra98rule=128",
     fatal(329, "No such MISRA 1998 Rule \\(128\\) in flag -misrawarn=misra98rule=128")},
    {false, "=misra98rule=0",
     fatal(329, "No such MISRA 1998 Rule \\(0\\) in flag -misradontwarn=misra98rule=0")},
    {true, "=misra98rule=99999999999",
     fatal(329, "No such MISRA 1998 Rule \\(2147483647\\) in flag -misrawarn=misra98rule=99999999999")},
    {false, "=21.2", fatal(330, "No such MISRA 2004 Rule\\(21\\.2\\) in flag -misradontwarn=21\\.2")},
    {true, "=7.0", fatal(330, "No such MISRA 2004 Rule\\(7\\.0\\) in flag -misrawarn=7\\.0")},
    {true, "=-3.1", fatal(330, "No such MISRA 2004 Rule\\(-3\\.1\\) in flag -misrawarn=-3\\.1")},
    {true, "=chapter22", fatal(330, "No such MISRA 2004 Rule\\(22\\.0\\) in flag -misrawarn=chapter22")},
    {false, "=chapter0", fatal(330, "No such MISRA 2004 Rule\\(0\\.0\\) in flag -misradontwarn=chapter0")},
};

// Every entry becomes a test of its own, numbered by its index, so moving entries changes the test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, MisraOptionErrors, ::testing::ValuesIn(option_errors));

TEST_F(MisraDeathTest, RuleOfTheOtherVersion) {
  misra_warn_handler("=10.1");
  EXPECT_EXIT(misra_warn_handler("=misra98rule=3"), ::testing::ExitedWithCode(1),
              fatal(328, "Wrong MISRA version \\(2004\\) specified for flag -misrawarn=misra98rule=3"));
  // A dontwarn option fixes no version, yet it must agree with one that is already fixed.
  EXPECT_EXIT(misra_dontwarn_handler("=misra98rule=3"), ::testing::ExitedWithCode(1),
              fatal(328, "Wrong MISRA version \\(2004\\) specified for flag -misradontwarn=misra98rule=3"));
  // Without the reset, selecting 1998 would contradict the 2004 fixed above and end the test
  // program.
  misra_reset();
  misra_select_version(1998);
  EXPECT_EXIT(misra_dontwarn_handler("=chapter5"), ::testing::ExitedWithCode(1),
              fatal(328, "Wrong MISRA version \\(1998\\) specified for flag -misradontwarn=chapter5"));
  EXPECT_EXIT(misra_warn_handler("=5.1"), ::testing::ExitedWithCode(1),
              fatal(328, "Wrong MISRA version \\(1998\\) specified for flag -misrawarn=5\\.1"));
}

// ---- reports ------------------------------------------------------------------------

TEST_F(Misra, NoReportWhileCheckingIsOff) {
  misra_select_version(2004);
  // The rules keep their reported state, so the silence below comes from this flag alone. It holds
  // for misra_report and misra_error alike.
  misra.checking = false;
  testing::internal::CaptureStderr();
  misra_report(0, 10, 1, 7);
  misra_error(3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Misra, Report2004RuleWithHeadline) {
  misra_select_version(2004);
  // Rule 14.4 goes off after the selection had switched it on; the later option wins.
  misra_dontwarn_handler("=14.4");
  diag_pos.have_token = true;
  diag_pos.token_line = 42;
  testing::internal::CaptureStderr();
  // The arguments are the 1998 rule, the 2004 chapter, the 2004 rule and the line. With version
  // 2004 the first one, 5, plays no part.
  misra_report(5, 14, 5, 0);      // line 0: the current token's
  misra_report(5, 14, 4, 9);      // switched off
  misra_report(5, 14, 11, 9);     // not in the table
  misra_report(5, 30, 1, 9);      // beyond the chapters
  // Takes no rule and so consults no rule state; it needs only checking to be on.
  misra_error(12);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MISRA(2004) Rule violation (Chapter 14, Rule 5) in line <42>\n"
            "The continue statement shall not be used.\n"
            "MISRA error 12\n");
}

TEST_F(Misra, Report1998RuleWithoutDescription) {
  // Fixes version 1998 with rule 12 as the only one reported. Chapter and rule in the calls below
  // are then ignored.
  misra_warn_handler("=misra98rule=12");
  testing::internal::CaptureStderr();
  misra_report(12, 1, 1, 3);
  misra_report(13, 1, 1, 3);     // not chosen
  misra_report(0, 1, 1, 3);      // no 1998 rule named
  // The number lies beyond the 1998 rules, so it has to be checked before it is used as an index.
  misra_report(200, 1, 1, 3);    // out of range
  misra_report(12, 1, 1, 0);     // no current token
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MISRA(1998) Rule violation (12) in line <3>: No description found\n"
            "MISRA(1998) Rule violation (12) in line <-1>: No description found\n");
  // A report is output only: two violations leave the error count at 0, so they do not make the
  // run fail.
  EXPECT_EQ(diag.error_count, 0);
}

}  // namespace
