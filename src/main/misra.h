// MISRA C rule checking: which rule set is in force (1998 or 2004), which
// rules are switched on or off, the 2004 rule table and the report routine.
// The options misra, misrawarn and misradontwarn configure the state; no
// stage reports violations yet, so the report routine has no callers.
#pragma once
#include <cstdint>

constexpr int MISRA_1998_RULES = 127;     // rules 1 to 127
constexpr int MISRA_2004_CHAPTERS = 21;   // chapters 1 to 21
constexpr int MISRA_2004_MAX_RULE = 17;   // rules 1 to 17 per chapter at most
constexpr int MISRA_2004_RULE_COUNT = 141;

// Rule states.
constexpr int MISRA_NOT_CHOSEN = 0;
constexpr int MISRA_REPORTED = 1;
constexpr int MISRA_OFF = -1;

// One rule of MISRA C:2004 with its headline.
struct misra_rule {
  int chapter;
  int rule;
  const char *headline;
  int cls;  // message class of a report (0x5)
};

// The 141 rules in chapter order, ended by {0, 0, ""}.
extern const misra_rule misra_2004_rules[MISRA_2004_RULE_COUNT + 1];

struct misra_state {
  // Reports are made only while this is on.  The driver keeps it off while
  // it defines the predefined macros (save, clear, restore).
  bool checking = false;
  int version = 0;  // 0: not yet fixed; 1998 or 2004
  // A token other than white space, a newline, a comment or a pragma has been
  // read while checking was on (rules about what may precede #include).
  bool token_seen = false;
  signed char rules_1998[MISRA_1998_RULES + 1] = {};  // index = rule number
  signed char rules_2004[MISRA_2004_CHAPTERS + 1][MISRA_2004_MAX_RULE + 1] = {};
};

extern misra_state misra;

// Back to the start state (checking off, no version, every rule not chosen).
void misra_reset();

// The value of option misra, after the command line: switches checking on,
// fixes the version (error 328 for anything but 1998 and 2004, or for a
// version that contradicts the one a rule option fixed) and switches on every
// rule of that version that was not switched off.
void misra_select_version(int64_t version);

// -misrawarn=spec and -misradontwarn=spec; the text follows the option name
// and begins with '='.  spec is "chapterN" (every 2004 rule of chapter N),
// "misra98rule" with one separator and N (1998 rule N) or "C.R" (2004 rule
// C.R).  Errors 4 and 327 to 330 end the run.
void misra_warn_handler(const char *text_after_name);
void misra_dontwarn_handler(const char *text_after_name);

// The rule of the 2004 table, or nullptr.
const misra_rule *misra_find_2004_rule(int chapter, int rule);

// Reports a violation of 1998 rule `rule_1998` (0: none) or of 2004 rule
// `chapter`.`rule`, whichever belongs to the version in force, when checking
// is on and the rule is switched on.  `line` 0 stands for the current
// token's line.  Writes to standard error; not counted as an error.
void misra_report(int rule_1998, int chapter, int rule, int line);

// The numbered form: "MISRA error %d" when checking is on.
void misra_error(int number);
