// Assembly peephole optimizer of the 65816 back end.  It works on the newest
// lines of the output ring as text: the output layer calls peephole_line()
// (machines/target.h) after every completed line, again while it reports a
// change.  The declarations below the reset are shared by the peephole*.cpp
// files only.
#pragma once
#include <string>

namespace m65816 {

// Forgets everything the pass tracks: nothing known about A, X and Y, both
// widths 16 bits, outside inline assembly.  The code generator never needs it
// (every function starts with "a16", "x16" and a label); tests do.
void peephole_reset();

namespace peephole {

// ---- lines as text (peephole_text.cpp) ---------------------------------------

// A line split into its first two whitespace-separated fields.
struct asm_line {
  std::string mnemonic;  // first field; a label or comment text counts as one
  std::string operand;   // second field, empty when the line has one field
  int fields = 0;        // 0, 1 or 2
  bool comment = false;  // the line starts with ';'
};
asm_line split_line(const char *text);

bool is_op(const asm_line &l, const char *mnemonic);
bool is_op(const asm_line &l, const char *mnemonic, const char *operand);

// Whole-word membership in a blank-separated list of mnemonics.
bool in_list(const char *list, const std::string &mnemonic);

// Exact texts the pass recognises or writes.
extern const char *const BARRIER_LINE;       // "; volatile barrier\n"
extern const char *const START_INLINE_LINE;  // ";startinline\n"
extern const char *const END_INLINE_LINE;    // ";endinline\n"

// Mnemonic lists: instructions that do not depend on the accumulator width,
// that change nothing tracked, that change A, X or Y.
extern const char *const WIDTH_INDEPENDENT;
extern const char *const CHANGES_NOTHING;
extern const char *const CHANGES_A;
extern const char *const CHANGES_X;
extern const char *const CHANGES_Y;

// ---- the ring, counted back from the current line (peephole_text.cpp) ---------
// Line 1 is the current (newest) line, 2 the previous one, and so on.

int lines_available();
const char *line_text(int back);
asm_line line_fields(int back);
void set_line(int back, const char *text);
void drop_current();
void drop_line(int back);  // the later lines move up into its place

// ---- tracked state (peephole_state.cpp) ---------------------------------------

struct peephole_state {
  std::string known_a, known_x, known_y;  // immediate operand last loaded, "" unknown
  bool acc8 = false;                      // after "a8", cleared by "a16"
  bool index8 = false;                    // after "x8", cleared by "x16"
  bool changed = false;                   // the previous call changed the ring
  bool in_inline = false;                 // between ";startinline" and ";endinline"
};
extern peephole_state state;

bool widths_equal();
void track_width(const asm_line &l);
// Value tracking of the current line; true when it dropped or replaced it.
bool track_values(const asm_line &l);

enum class flag_register { A, X };
// Whether the line leaves N and Z as a compare of the register with 0 would.
bool sets_flags_of(const asm_line &l, flag_register r, bool widths_known_equal);

// ---- pair rules (peephole_rules.cpp) ------------------------------------------

// Rules on (previous, current); true when one changed the ring.
bool apply_pair_rules();
// Rules that may pass a "; volatile barrier" line, on (third, current) while
// the previous line is the barrier; true when one changed the ring.
bool apply_barrier_rules();

}  // namespace peephole
}  // namespace m65816
