// The peephole pass reads and rewrites assembly lines as text: splitting a
// line into fields, the mnemonic lists, and editing the newest ring lines.
#include <cstring>
#include "machines/65816/peephole.h"
#include "supp/output.h"

namespace m65816::peephole {

const char *const BARRIER_LINE = "; volatile barrier\n";
const char *const START_INLINE_LINE = ";startinline\n";
const char *const END_INLINE_LINE = ";endinline\n";

const char *const WIDTH_INDEPENDENT =
    "inx dex iny dey txy tyx stx ldx sty ldy phx plx phy ply clc sec cpx cpy pea pei per phb plb "
    "phd pld phk plk php plp tax tay tcd tcs tdc tsc tsx txs xba xce";
// forget_changed_by() tries these lists in the order nothing, A, X, Y, and the first hit decides.
// A mnemonic in none of them, such as a label or "plx", makes it forget all three values.
const char *const CHANGES_NOTHING =
    "asw bit clc cld cli clv cmp cpx cpy dec inc nop pea pei pha php phx phy plp sec sed sei sta "
    "stz stx sty";
const char *const CHANGES_A = "adc and asl asr dea eor ina lsr ora pla rol ror sbc txa tya tza tsc a8 a16";
const char *const CHANGES_X = "dex inx tax tsx tyx x8 x16";
const char *const CHANGES_Y = "dey iny tay txy x8 x16";

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one whitespace-separated word starting at s; returns the end of it.
const char *read_word(const char *s, std::string &word) {
  while (*s && is_blank(*s)) ++s;
  const char *start = s;
  while (*s && !is_blank(*s)) ++s;
  word.assign(start, static_cast<size_t>(s - start));
  return s;
}

// Takes back - 1 steps from the current line without checking a bound, so callers must make sure
// that many lines exist.
int ring_index_back(int back) {
  int i = ring_current();
  for (int k = 1; k < back; ++k) i = ring_previous(i);
  return i;
}

}  // namespace

// Words after the second are ignored, so an operand must be written without blanks: "\tlda\t1,s\n"
// gives "lda", "1,s" and fields 2. Only a ';' in the very first column marks a comment.
asm_line split_line(const char *text) {
  asm_line l;
  l.comment = text[0] == ';';
  const char *rest = read_word(text, l.mnemonic);
  read_word(rest, l.operand);
  l.fields = l.mnemonic.empty() ? 0 : l.operand.empty() ? 1 : 2;
  return l;
}

bool is_op(const asm_line &l, const char *mnemonic) { return !l.comment && l.mnemonic == mnemonic; }

bool is_op(const asm_line &l, const char *mnemonic, const char *operand) {
  return is_op(l, mnemonic) && l.operand == operand;
}

// Whole words only: a label or a short word never matches part of a mnemonic.
bool in_list(const char *list, const std::string &mnemonic) {
  // An empty word would match at every position, and the search from p + 1 would then run past the
  // end of the list.
  if (mnemonic.empty()) return false;
  size_t n = mnemonic.size();
  for (const char *p = std::strstr(list, mnemonic.c_str()); p; p = std::strstr(p + 1, mnemonic.c_str())) {
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[n] == 0 || p[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

int lines_available() { return ring_available(); }

const char *line_text(int back) { return ring_line(ring_index_back(back)); }

asm_line line_fields(int back) { return split_line(line_text(back)); }

void set_line(int back, const char *text) {
  char *target = ring_line(ring_index_back(back));
  if (target == text) return;
  size_t n = std::strlen(text);
  // A text that is too long is cut to leave room for the terminator, which also costs it a final
  // newline.
  if (n > RING_LINE_SIZE - 1) n = RING_LINE_SIZE - 1;
  std::memmove(target, text, n);
  target[n] = 0;
}

void drop_current() { ring_remove_current(); }

void drop_line(int back) {
  for (int k = back; k > 1; --k) set_line(k, line_text(k - 1));
  drop_current();
}

}  // namespace m65816::peephole
