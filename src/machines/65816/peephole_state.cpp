// What the peephole pass knows about the machine after the current line: the
// register widths and the immediate values last loaded into A, X and Y.
#include "machines/65816/peephole.h"

namespace m65816 {

namespace peephole {

peephole_state state;

namespace {

void forget_all() {
  state.known_a.clear();
  state.known_x.clear();
  state.known_y.clear();
}

bool is_immediate(const asm_line &l) { return l.fields == 2 && l.operand[0] == '#'; }

// "inc" and "dec" without an operand work on A, although the list of
// instructions that change nothing tracked names them for memory operands.
bool changes_a_in_place(const asm_line &l) {
  return (l.mnemonic == "inc" || l.mnemonic == "dec") && (l.fields == 1 || l.operand == "a");
}

void forget_changed_by(const asm_line &l) {
  if (l.comment || l.fields == 0) return;
  if (changes_a_in_place(l)) {
    state.known_a.clear();
  } else if (in_list(CHANGES_NOTHING, l.mnemonic)) {
    return;
  } else if (in_list(CHANGES_A, l.mnemonic)) {
    state.known_a.clear();
  } else if (in_list(CHANGES_X, l.mnemonic)) {
    state.known_x.clear();
    if (l.mnemonic == "x8" || l.mnemonic == "x16") state.known_y.clear();
  } else if (in_list(CHANGES_Y, l.mnemonic)) {
    state.known_y.clear();
  } else {
    forget_all();
  }
}

// An immediate load of a register whose value is already known elsewhere:
// drop it, or turn it into a transfer.  Returns true when the line changed.
bool reuse_known_value(const asm_line &l, std::string &known, const char *transfer_from_a,
                       bool a_width_fits) {
  if (l.operand == known) {
    drop_current();
    return true;
  }
  if (transfer_from_a && a_width_fits && l.operand == state.known_a) {
    set_line(1, transfer_from_a);
    return true;
  }
  return false;
}

bool track_accumulator_load(const asm_line &l) {
  if (!is_immediate(l)) {
    state.known_a.clear();
    return false;
  }
  if (!state.changed) {
    if (l.operand == state.known_a) {
      drop_current();
      return true;
    }
    if (!(state.index8 && !state.acc8)) {
      const char *transfer = l.operand == state.known_x ? "\ttxa\n"
                             : l.operand == state.known_y ? "\ttya\n"
                                                          : nullptr;
      if (transfer) {
        set_line(1, transfer);
        return true;
      }
    }
  }
  state.known_a = l.operand;
  return false;
}

bool track_index_load(const asm_line &l, std::string &known, const char *transfer) {
  if (!is_immediate(l)) {
    known.clear();
    return false;
  }
  bool a_width_fits = !(state.acc8 && !state.index8);
  if (!state.changed && reuse_known_value(l, known, transfer, a_width_fits)) return true;
  known = l.operand;
  return false;
}

}  // namespace

bool widths_equal() { return state.acc8 == state.index8; }

void track_width(const asm_line &l) {
  if (is_op(l, "a8")) state.acc8 = true;
  if (is_op(l, "a16")) state.acc8 = false;
  if (is_op(l, "x8")) state.index8 = true;
  if (is_op(l, "x16")) state.index8 = false;
}

bool track_values(const asm_line &l) {
  bool changed_line = false;
  if (is_op(l, "lda")) {
    changed_line = track_accumulator_load(l);
  } else if (is_op(l, "ldx")) {
    changed_line = track_index_load(l, state.known_x, "\ttax\n");
  } else if (is_op(l, "ldy")) {
    changed_line = track_index_load(l, state.known_y, "\ttay\n");
  } else {
    forget_changed_by(l);
  }
  state.changed = false;
  return changed_line;
}

namespace {

// How far a flag setter can be trusted: a transfer sets the flags at the
// width of its destination, which matches the compare only when A and the
// index registers have the same width; a shift of memory sets them from memory.
enum setter_condition { ALWAYS, SAME_WIDTHS, NO_OPERAND };

struct flag_setter {
  flag_register reg;
  const char *mnemonic;
  setter_condition condition;
};

// "bit" is left out: its Z flag comes from A AND memory, not from A.
constexpr flag_setter flag_setters[] = {
    {flag_register::A, "adc", ALWAYS},  {flag_register::A, "and", ALWAYS},
    {flag_register::A, "asl", NO_OPERAND}, {flag_register::A, "eor", ALWAYS},
    {flag_register::A, "lda", ALWAYS},  {flag_register::A, "ora", ALWAYS},
    {flag_register::A, "tax", SAME_WIDTHS}, {flag_register::A, "txa", ALWAYS},
    {flag_register::A, "tay", SAME_WIDTHS}, {flag_register::A, "tya", ALWAYS},
    {flag_register::A, "sbc", ALWAYS},
    {flag_register::X, "tax", ALWAYS},  {flag_register::X, "txa", SAME_WIDTHS},
    {flag_register::X, "ldx", ALWAYS},  {flag_register::X, "inx", ALWAYS},
    {flag_register::X, "dex", ALWAYS},
};

}  // namespace

bool sets_flags_of(const asm_line &l, flag_register r, bool widths_known_equal) {
  for (const flag_setter &s : flag_setters) {
    if (s.reg != r || !is_op(l, s.mnemonic)) continue;
    switch (s.condition) {
      case ALWAYS: return true;
      case SAME_WIDTHS: return widths_known_equal;
      case NO_OPERAND: return l.fields == 1 || l.operand == "a";
    }
  }
  return false;
}

}  // namespace peephole

void peephole_reset() { peephole::state = peephole::peephole_state{}; }

}  // namespace m65816
