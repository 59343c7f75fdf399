// The peephole pass over the newest lines of the output ring: one call per
// completed line, repeated by the output layer while it changes something.
#include <cstring>
#include "machines/65816/machine.h"
#include "machines/65816/peephole.h"

using namespace m65816;
using namespace m65816::peephole;

namespace {

bool is_line(int back, const char *text) { return std::strcmp(line_text(back), text) == 0; }

bool is_conditional_equality_branch(const asm_line &l) { return is_op(l, "beq") || is_op(l, "bne"); }

// Inline assembly is passed through untouched and untracked.  Returns true
// when the current line is part of it (or opens it).
bool inside_inline_assembly() {
  if (is_line(1, START_INLINE_LINE)) {
    state.in_inline = true;
    state.known_a.clear();  // the inline code may load anything
    state.known_x.clear();
    state.known_y.clear();
    return true;
  }
  if (is_line(1, END_INLINE_LINE)) {
    state.in_inline = false;
    return false;
  }
  return state.in_inline;
}

bool clear_with_and_zero(const asm_line &current) {
  if (!is_op(current, "and", "#0")) return false;
  set_line(1, "\tlda\t#0\n");
  return true;
}

bool drop_repeated_barrier() {
  if (!is_line(1, BARRIER_LINE) || !is_line(2, BARRIER_LINE)) return false;
  drop_current();
  return true;
}

// A switch to 16-bit accumulator moves down past instructions that do not
// depend on the accumulator width, so that it can meet a later switch back to
// 8 bits.  Instructions that read or write the processor status bits stay
// where they are: moving "rep" across them would change the mode they see.
bool sink_width_switch(const asm_line &previous, const asm_line &current) {
  static const char *const status_instructions = "php plp xce";
  bool rep16 = is_op(previous, "rep", "#32");
  bool a16 = is_op(previous, "a16") && previous.fields == 1;
  if (!rep16 && !a16) return false;
  if (!in_list(WIDTH_INDEPENDENT, current.mnemonic) || in_list(status_instructions, current.mnemonic)) {
    return false;
  }
  set_line(2, line_text(1));
  set_line(1, rep16 ? "\trep\t#32\n" : "\ta16\n");
  return true;
}

// A call followed by the return becomes a jump.
bool make_tail_call(const asm_line &previous, const asm_line &current) {
  const char *jump = nullptr;
  if (is_op(current, "rts") && is_op(previous, "jsr") && previous.fields == 2) jump = "jmp";
  if (is_op(current, "rtl") && is_op(previous, "jsl") && previous.fields == 2) jump = "jml";
  if (!jump) return false;
  std::string text = std::string("\t") + jump + "\t" + previous.operand + "\n";
  set_line(2, text.c_str());
  drop_current();
  return true;
}

// "cmp #0" (or "cpx #0") before beq/bne is redundant after an instruction
// that already set the flags from the compared register.
bool drop_compare_with_zero(const asm_line &current) {
  if (!is_conditional_equality_branch(current)) return false;
  asm_line previous = line_fields(2);
  asm_line third = line_fields(3);
  bool redundant =
      (is_op(previous, "cmp", "#0") && sets_flags_of(third, flag_register::A, widths_equal())) ||
      (is_op(previous, "cpx", "#0") && sets_flags_of(third, flag_register::X, widths_equal()));
  if (!redundant) return false;
  drop_line(2);
  return true;
}

// pha, txa, tay, pla, then a line that overwrites A: the push and pull of A
// serve nothing.
bool drop_saved_accumulator(const asm_line &current) {
  if (!is_op(current, "lda") && !is_op(current, "pla") && !is_op(current, "txa") && !is_op(current, "tya")) {
    return false;
  }
  if (!is_op(line_fields(5), "pha") || !is_op(line_fields(4), "txa") || !is_op(line_fields(3), "tay") ||
      !is_op(line_fields(2), "pla")) {
    return false;
  }
  drop_line(2);
  drop_line(4);
  return true;
}

// A flag setter, "cmp #0", "a16", "rep", then beq/bne: the switch back to 16
// bits leaves N and Z alone, so the compare is redundant.  The setter ran in
// 8-bit accumulator mode, so a transfer, whose flags follow the index width,
// does not count here.
bool drop_compare_before_width_switch(const asm_line &current) {
  if (!is_conditional_equality_branch(current)) return false;
  asm_line rep = line_fields(2);
  if (!is_op(rep, "rep") || rep.fields != 2 || !is_op(line_fields(3), "a16") ||
      !is_op(line_fields(4), "cmp", "#0") || !sets_flags_of(line_fields(5), flag_register::A, false)) {
    return false;
  }
  drop_line(4);
  return true;
}

// The steps after the current line has been tracked; true when the ring changed.
bool rewrite_lines(const asm_line &current) {
  if (clear_with_and_zero(current)) return true;
  if (lines_available() < 2) return false;
  if (drop_repeated_barrier()) return true;
  asm_line previous = line_fields(2);
  if (sink_width_switch(previous, current)) return true;
  if (make_tail_call(previous, current)) return true;
  if (apply_pair_rules()) return true;
  if (lines_available() >= 3) {
    if (drop_compare_with_zero(current)) return true;
    if (is_line(2, BARRIER_LINE) && apply_barrier_rules()) return true;
  }
  if (lines_available() >= 5) {
    if (drop_saved_accumulator(current)) return true;
    if (drop_compare_before_width_switch(current)) return true;
  }
  return false;
}

}  // namespace

int peephole_line() {
  if (tgt.no_peephole || lines_available() < 1) return 0;
  if (inside_inline_assembly()) return 0;
  asm_line current = line_fields(1);
  track_width(current);
  bool changed = track_values(current) || rewrite_lines(current);
  if (changed) state.changed = true;
  return changed ? 1 : 0;
}
