// MISRA rule configuration: the options that choose the rule set and switch
// rules on and off, and the report of a violation.
#include "main/misra.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "main/diag.h"

misra_state misra;

namespace {

enum class spec_kind { chapter_2004, rule_1998, rule_2004 };

struct rule_spec {
  spec_kind kind;
  int chapter;  // 2004 forms
  int rule;     // 1998 rule, or the 2004 rule of its chapter
};

// One rule option: its name (as error 4 and 327 show it), the flag text
// shown by errors 328 to 330, and the state it gives.
struct rule_option {
  const char *name;
  const char *flag;
  int state;
};

constexpr rule_option warn_option{"misrawarn", "-misrawarn", MISRA_REPORTED};
constexpr rule_option dontwarn_option{"misradontwarn", "-misradontwarn", MISRA_OFF};

// "chapter" is recognised by its first six letters; the number follows the
// seventh character, whatever it is.
constexpr char CHAPTER_WORD[] = "chapter";
constexpr size_t CHAPTER_COMPARED = 6;
constexpr char RULE_1998_WORD[] = "misra98rule";

int clamp_to_int(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Reads an optionally signed decimal number at p and advances p past it.
bool read_number(const char *&p, int &value) {
  const char *digits = (*p == '-' || *p == '+') ? p + 1 : p;
  if (!isdigit(static_cast<unsigned char>(*digits))) return false;
  char *end;
  errno = 0;
  long long v = strtoll(p, &end, 10);
  if (errno == ERANGE) v = v < 0 ? LLONG_MIN : LLONG_MAX;
  value = clamp_to_int(v);
  p = end;
  return true;
}

// A number that must make up the rest of the text.
bool read_last_number(const char *p, int &value) { return read_number(p, value) && *p == 0; }

// Skips a keyword of `length` characters and the one character after it.
// False when the text ends before the number can begin.
bool skip_keyword(const char *&p, size_t length) {
  if (strlen(p) <= length) return false;
  p += length + 1;
  return true;
}

bool parse_spec(const char *spec, rule_spec &out) {
  const char *p = spec;
  if (strncmp(p, CHAPTER_WORD, CHAPTER_COMPARED) == 0) {
    out = {spec_kind::chapter_2004, 0, 0};
    return skip_keyword(p, strlen(CHAPTER_WORD) - 1) && read_last_number(p, out.chapter);
  }
  if (strncmp(p, RULE_1998_WORD, strlen(RULE_1998_WORD)) == 0) {
    out = {spec_kind::rule_1998, 0, 0};
    return skip_keyword(p, strlen(RULE_1998_WORD)) && read_last_number(p, out.rule);
  }
  out = {spec_kind::rule_2004, 0, 0};
  if (!read_number(p, out.chapter) || *p != '.') return false;
  return read_last_number(++p, out.rule);
}

bool valid_1998_rule(int rule) { return rule >= 1 && rule <= MISRA_1998_RULES; }

bool valid_2004_slot(int chapter, int rule) {
  return chapter >= 1 && chapter <= MISRA_2004_CHAPTERS && rule >= 1 && rule <= MISRA_2004_MAX_RULE;
}

// A rule option names one rule set; the other one is an error, and
// misrawarn fixes the version when none is fixed yet.
void claim_version(int version, const rule_option &o, const char *text) {
  int other = version == 1998 ? 2004 : 1998;
  if (misra.version == other) error(328, other, o.flag, text);
  if (o.state == MISRA_REPORTED && misra.version == 0) misra.version = version;
}

void set_1998_rule(const rule_spec &r, const rule_option &o, const char *text) {
  claim_version(1998, o, text);
  if (!valid_1998_rule(r.rule)) {
    error(329, r.rule, o.flag, text);
    return;
  }
  misra.rules_1998[r.rule] = static_cast<signed char>(o.state);
}

void set_2004_rule(const rule_spec &r, const rule_option &o, const char *text) {
  claim_version(2004, o, text);
  if (!misra_find_2004_rule(r.chapter, r.rule)) {
    error(330, r.chapter, r.rule, o.flag, text);
    return;
  }
  misra.rules_2004[r.chapter][r.rule] = static_cast<signed char>(o.state);
}

void set_2004_chapter(const rule_spec &r, const rule_option &o, const char *text) {
  claim_version(2004, o, text);
  bool found = false;
  for (const misra_rule *m = misra_2004_rules; m->chapter; m++) {
    if (m->chapter != r.chapter) continue;
    misra.rules_2004[m->chapter][m->rule] = static_cast<signed char>(o.state);
    found = true;
  }
  if (!found) error(330, r.chapter, 0, o.flag, text);
}

// text follows the option name: "=spec".
void apply_rule_option(const char *text, const rule_option &o) {
  if (text[0] != '=') {
    error(4, o.name);
    return;
  }
  rule_spec r;
  if (!parse_spec(text + 1, r)) {
    error(327, o.name);
    return;
  }
  if (o.state == MISRA_REPORTED) misra.checking = true;
  switch (r.kind) {
    case spec_kind::rule_1998: set_1998_rule(r, o, text); break;
    case spec_kind::rule_2004: set_2004_rule(r, o, text); break;
    case spec_kind::chapter_2004: set_2004_chapter(r, o, text); break;
  }
}

void switch_on_unless_off(signed char &state) {
  if (state != MISRA_OFF) state = MISRA_REPORTED;
}

int report_line(int line) {
  if (line) return line;
  return diag_pos.have_token ? diag_pos.token_line : -1;
}

}  // namespace

void misra_reset() { misra = misra_state{}; }

const misra_rule *misra_find_2004_rule(int chapter, int rule) {
  for (const misra_rule *m = misra_2004_rules; m->chapter; m++)
    if (m->chapter == chapter && m->rule == rule) return m;
  return nullptr;
}

void misra_select_version(int64_t version) {
  misra.checking = true;
  bool known = version == 1998 || version == 2004;
  if (!known || (misra.version != 0 && misra.version != version)) {
    error(328, clamp_to_int(version), "-misra", "");
    return;
  }
  misra.version = static_cast<int>(version);
  if (version == 1998) {
    for (int r = 1; r <= MISRA_1998_RULES; r++) switch_on_unless_off(misra.rules_1998[r]);
  } else {
    for (const misra_rule *m = misra_2004_rules; m->chapter; m++)
      switch_on_unless_off(misra.rules_2004[m->chapter][m->rule]);
  }
}

void misra_warn_handler(const char *text_after_name) {
  apply_rule_option(text_after_name, warn_option);
}

void misra_dontwarn_handler(const char *text_after_name) {
  apply_rule_option(text_after_name, dontwarn_option);
}

void misra_report(int rule_1998, int chapter, int rule, int line) {
  if (!misra.checking) return;
  if (misra.version == 1998 && valid_1998_rule(rule_1998) &&
      misra.rules_1998[rule_1998] == MISRA_REPORTED) {
    char number[16];
    snprintf(number, sizeof number, "%d", rule_1998);
    fprintf(stderr, "MISRA(%s) Rule violation (%s) in line <%d>: No description found\n", "1998",
            number, report_line(line));
    return;
  }
  if (misra.version == 2004 && valid_2004_slot(chapter, rule) &&
      misra.rules_2004[chapter][rule] == MISRA_REPORTED) {
    const misra_rule *m = misra_find_2004_rule(chapter, rule);
    if (!m) return;
    char which[48];
    snprintf(which, sizeof which, "Chapter %d, Rule %d", chapter, rule);
    fprintf(stderr, "MISRA(%s) Rule violation (%s) in line <%d>\n%s\n", "2004", which,
            report_line(line), m->headline);
  }
}

void misra_error(int number) {
  if (misra.checking) fprintf(stderr, "MISRA error %d\n", number);
}
