// The pair rules of the peephole pass: an earlier and a later line that can
// be combined, tried in table order on the two newest lines, and the rules
// that may look past a "; volatile barrier" line.
#include "machines/65816/peephole.h"

namespace m65816::peephole {

namespace {

enum rule_flag : int {
  SAME_OPERAND = 1,    // both lines have operands and they are equal
  DROP_FIRST = 2,      // the earlier line goes
  DROP_BOTH = 4,       // both lines go
  PASSES_BARRIER = 8,  // also applies across a "; volatile barrier" line
  EQUAL_WIDTHS = 16,   // only while A and the index registers have the same width
};

struct pair_rule {
  const char *first;
  const char *second;
  const char *replacement;  // nullptr: none; without DROP_FIRST/DROP_BOTH the later line goes
  int flags;
};

constexpr pair_rule pair_rules[] = {
    // Storing back what was just loaded.
    {"lda", "sta", nullptr, SAME_OPERAND},
    {"ldx", "stx", nullptr, SAME_OPERAND},
    {"ldy", "sty", nullptr, SAME_OPERAND},
    // A repeated store.
    {"sta", "sta", nullptr, SAME_OPERAND},
    {"stx", "stx", nullptr, SAME_OPERAND},
    {"sty", "sty", nullptr, SAME_OPERAND},
    {"stz", "stz", nullptr, SAME_OPERAND},
    // Reloading what was just stored.
    {"sta", "lda", nullptr, SAME_OPERAND},
    {"stx", "ldx", nullptr, SAME_OPERAND},
    {"sty", "ldy", nullptr, SAME_OPERAND},
    // A transfer back.
    {"txa", "tax", nullptr, PASSES_BARRIER | EQUAL_WIDTHS},
    {"tax", "txa", nullptr, PASSES_BARRIER | EQUAL_WIDTHS},
    {"tay", "tya", nullptr, PASSES_BARRIER | EQUAL_WIDTHS},
    {"tya", "tay", nullptr, PASSES_BARRIER | EQUAL_WIDTHS},
    {"tsc", "tcs", nullptr, PASSES_BARRIER},
    {"tcs", "tsc", nullptr, PASSES_BARRIER},
    // A value overwritten by the next line before it is used.
    {"lda", "lda", nullptr, DROP_FIRST},
    {"ldx", "ldx", nullptr, DROP_FIRST},
    {"ldy", "ldy", nullptr, DROP_FIRST},
    {"lda", "pla", nullptr, DROP_FIRST},
    {"tya", "pla", nullptr, DROP_FIRST | EQUAL_WIDTHS},
    {"txa", "pla", nullptr, DROP_FIRST | EQUAL_WIDTHS},
    {"tsc", "pla", nullptr, DROP_FIRST},
    {"ldx", "plx", nullptr, DROP_FIRST},
    {"ldy", "ply", nullptr, DROP_FIRST},
    {"lda", "txa", nullptr, DROP_FIRST | EQUAL_WIDTHS},
    {"lda", "tya", nullptr, DROP_FIRST | EQUAL_WIDTHS},
    {"lda", "tsc", nullptr, DROP_FIRST},
    {"ldx", "tax", nullptr, DROP_FIRST | EQUAL_WIDTHS},
    {"ldx", "tyx", nullptr, DROP_FIRST},
    {"ldy", "tay", nullptr, DROP_FIRST | EQUAL_WIDTHS},
    {"ldy", "txy", nullptr, DROP_FIRST},
    {"ldx", "tsx", nullptr, DROP_FIRST},
    {"tay", "ldy", nullptr, DROP_FIRST | PASSES_BARRIER | EQUAL_WIDTHS},
    {"txy", "ldy", nullptr, DROP_FIRST | PASSES_BARRIER},
    {"tax", "ldx", nullptr, DROP_FIRST | PASSES_BARRIER | EQUAL_WIDTHS},
    {"tyx", "ldx", nullptr, DROP_FIRST | PASSES_BARRIER},
    {"tsx", "ldx", nullptr, DROP_FIRST | PASSES_BARRIER},
    {"txa", "lda", nullptr, DROP_FIRST | PASSES_BARRIER | EQUAL_WIDTHS},
    {"tya", "lda", nullptr, DROP_FIRST | PASSES_BARRIER | EQUAL_WIDTHS},
    // A width switch or a push undone at once.
    {"rep", "sep", nullptr, SAME_OPERAND | DROP_BOTH | PASSES_BARRIER},
    {"a16", "a8", nullptr, DROP_BOTH | PASSES_BARRIER},
    {"x16", "x8", nullptr, DROP_BOTH | PASSES_BARRIER},
    {"pha", "pla", nullptr, DROP_BOTH | PASSES_BARRIER},
    {"pla", "pha", "\tlda\t1,s\n", 0},
    // A second load of the same value becomes a transfer.
    {"lda", "ldx", "\ttax\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"lda", "ldy", "\ttay\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"ldx", "lda", "\ttxa\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"ldy", "lda", "\ttya\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"sta", "ldx", "\ttax\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"sta", "ldy", "\ttay\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"stx", "lda", "\ttxa\n", SAME_OPERAND | EQUAL_WIDTHS},
    {"sty", "lda", "\ttya\n", SAME_OPERAND | EQUAL_WIDTHS},
};
static_assert(sizeof pair_rules / sizeof pair_rules[0] == 53);

bool rule_matches(const pair_rule &r, const asm_line &first, const asm_line &second) {
  if ((r.flags & EQUAL_WIDTHS) && !widths_equal()) return false;
  if (!is_op(first, r.first) || !is_op(second, r.second)) return false;
  if (!(r.flags & SAME_OPERAND)) return true;
  return first.fields == 2 && second.fields == 2 && first.operand == second.operand;
}

// The first matching rule on (first, second), nullptr when none.
const pair_rule *find_rule(const asm_line &first, const asm_line &second, int required_flags) {
  for (const pair_rule &r : pair_rules) {
    if ((r.flags & required_flags) == required_flags && rule_matches(r, first, second)) return &r;
  }
  return nullptr;
}

}  // namespace

bool apply_pair_rules() {
  const pair_rule *r = find_rule(line_fields(2), line_fields(1), 0);
  if (!r) return false;
  if (r->replacement && (r->flags & SAME_OPERAND)) {
    set_line(1, r->replacement);
  } else if (r->replacement) {
    set_line(2, r->replacement);
    drop_current();
  } else if (r->flags & DROP_FIRST) {
    drop_line(2);
  } else if (r->flags & DROP_BOTH) {
    drop_current();
    drop_current();
  } else {
    drop_current();
  }
  return true;
}

// Lines: third, barrier, current.  The barrier stays between whatever is left
// of the two others.
bool apply_barrier_rules() {
  const pair_rule *r = find_rule(line_fields(3), line_fields(1), PASSES_BARRIER);
  if (!r) return false;
  if (r->replacement) {
    set_line(1, r->replacement);
  } else if (r->flags & DROP_FIRST) {
    set_line(3, line_text(1));  // the later line takes the earlier one's place
    drop_current();
  } else if (r->flags & DROP_BOTH) {
    set_line(3, line_text(2));  // only the barrier remains
    drop_current();
    drop_current();
  } else {
    drop_current();
  }
  return true;
}

}  // namespace m65816::peephole
