// Output helpers of the code generator: width switches, the known Y value,
// labels, the stack adjustment and pending pops, temporaries and the
// accumulator protocol.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>
#include "frontend/declaration_symbols.h"
#include "machines/65816/codegen.h"
#include "supp/output.h"

namespace m65816::cg {

namespace {

// Registers whose old value was pushed for the current IC, in push order
// (byte offset of the word with each).
struct pushed_word {
  int reg;
  int byte;
};
// Filled by push_busy and emptied in reverse by pull_pushed when the IC ends.
std::vector<pushed_word> pushed_words;

// Registers 28 to 31 and their two pairs are withheld from get_temp.
bool is_private(int r) {
  if (r >= zp_reg(28) && r <= zp_reg(31)) return true;
  return r == R28PAIR || r == R30PAIR;
}

bool frame_pointer_reg(int r) {
  if (cg.frame_reg != FRAME_FP) return false;
  return overlaps(r, FRAME_FP);
}

bool allocated(int r) {
  if (cg.marks[r] & MARK_ALLOCATED) return true;
  int h[2];
  if (register_pair_halves(r, h)) return (cg.marks[h[0]] | cg.marks[h[1]]) & MARK_ALLOCATED;
  for (int p = R_ZPPAIR0; p <= R_BTMPPAIR0 + 1; p++) {
    // Pair numbers end at 55, as in fits, and resume at R_BTMPPAIR0; the numbers between are
    // skipped.
    if (p > 55 && p < R_BTMPPAIR0) continue;
    if ((cg.marks[p] & MARK_ALLOCATED) && overlaps(p, r)) return true;
  }
  return false;
}

bool touched(int r) {
  int h[2];
  if (cg.marks[r] & MARK_TEMP) return true;
  if (register_pair_halves(r, h)) return (cg.marks[h[0]] | cg.marks[h[1]]) & MARK_TEMP;
  for (int p = R_ZPPAIR0; p <= 61; p++)
    if (p != r && (cg.marks[p] & MARK_TEMP) && overlaps(p, r)) return true;
  return false;
}

// Both halves of a pair are marked too, so a later request for either half in the same IC is
// refused.
void mark_temp(int r) {
  cg.marks[r] |= MARK_TEMP;
  int h[2];
  if (register_pair_halves(r, h)) {
    cg.marks[h[0]] |= MARK_TEMP;
    cg.marks[h[1]] |= MARK_TEMP;
  }
  note_used(r);
}

bool fits(int r, int bytes) {
  if (r >= R_BTMP0 && r <= R_BTMP0 + 3) return bytes == 4;
  if (r >= R_ZPPAIR0 && r <= 55) return bytes == 4;
  if (r >= R_ZP0 && r < R_ZP0 + ZP_REGS) return bytes == 2;
  return false;
}

// A register the current IC mentions is refused even in the last round of get_temp, because the IC
// still needs its real contents and not a pushed copy.
bool candidate(int r, int bytes) {
  if (!fits(r, bytes) || is_private(r) || frame_pointer_reg(r) || touched(r)) return false;
  if (regsa[r] == 1) return false;
  if (cg.current && ic_mentions_reg(cg.current, r)) return false;
  return true;
}

void push_busy(int r, int bytes) {
  // Through Y while the accumulator holds a value, also one the IC is about to read.
  const IC *p = cg.current;
  bool keep_a = acc_live() || (p && (p->code == IC_GETRETURN || ic_mentions_reg(p, R_A)));
  char via = keep_a ? 'y' : 'a';
  for (int b = bytes - 2; b >= 0; b -= 2) {
    if (b) out("\tld%c\t%s+%d\n", via, regemit[r], b);
    else out("\tld%c\t%s\n", via, regemit[r]);
    out("\tph%c\n", via);
    cg.pushed += 2;
    pushed_words.push_back({r, b});
  }
  if (via == 'y') forget_y();
  cg.marks[r] |= MARK_PUSHED;
}

void pull_pushed() {
  if (pushed_words.empty()) return;
  // A keeps the IC's result, also the return value just set.
  bool sets_return = cg.current && cg.current->code == IC_SETRETURN;
  bool keep = acc_live() || sets_return || (cg.current && present(cg.current->z) && operand_uses_reg(cg.current->z, R_A));
  if (keep) out("\ttay\n");
  for (size_t i = pushed_words.size(); i-- > 0;) {
    out("\tpla\n");
    cg.pushed -= 2;
    if (pushed_words[i].byte) out("\tsta\t%s+%d\n", regemit[pushed_words[i].reg], pushed_words[i].byte);
    else out("\tsta\t%s\n", regemit[pushed_words[i].reg]);
  }
  if (keep) out("\ttya\n");
  forget_y();
  pushed_words.clear();
}

}  // namespace

// ---- text ---------------------------------------------------------------------------
void estimate_text(const char *text) {
  for (const char *c = text; *c; c++) {
    // Only a tab at the start of a line counts, so "\tsep\t#32\n\ta8\n" adds 8 and a label line
    // adds nothing. cg.line_start persists between calls, so a line written in pieces is counted
    // once.
    if (cg.line_start && *c == '\t') cg.est_pos += 4;  // no instruction is longer
    cg.line_start = *c == '\n';
  }
}

void out(const char *fmt, ...) {
  char buffer[RING_LINE_SIZE];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  note_flag_effects(buffer);
  if (!cg.f) {
    estimate_text(buffer);
    return;
  }
  emit(cg.f, "%s", buffer);
}

// The sep instruction switches the processor and the a8 line tells the assembler; cg.a8 mirrors
// both, so repeated calls emit nothing.
void set_a8() {
  if (cg.a8) return;
  out("\tsep\t#32\n\ta8\n");
  cg.a8 = true;
}

void set_a16() {
  if (!cg.a8) return;
  out("\ta16\n\trep\t#32\n");
  cg.a8 = false;
}

void set_x8() {
  if (cg.x8) return;
  out("\tsep\t#16\n\tx8\n");
  cg.x8 = true;
}

void set_x16() {
  if (!cg.x8) return;
  out("\tx16\n\trep\t#16\n");
  cg.x8 = false;
}

// Going from a known 2 to 3 costs only iny. This relies on cg.known_y being right, so code that
// changes Y by other means must call forget_y.
void load_y(int64_t value) {
  if (value < 0 || value > 65535) CG_FAIL();
  if (cg.known_y == value) return;
  if (cg.known_y != Y_UNKNOWN && value == cg.known_y + 1) out("\tiny\n");
  else if (cg.known_y != Y_UNKNOWN && value == cg.known_y - 1) out("\tdey\n");
  else out("\tldy\t#%d\n", static_cast<int>(value));
  cg.known_y = value;
}

void forget_y() { cg.known_y = Y_UNKNOWN; }

void note_used(int r) {
  if (r <= 0 || r > MAXR) return;
  cg.used_zp[r] = true;
  int h[2];
  if (register_pair_halves(r, h)) cg.used_zp[h[0]] = cg.used_zp[h[1]] = true;
}

int new_code_label() { return new_label(); }

void emit_label(int label) {
  if (cg.pass == 0) cg.label_pos[label] = cg.est_pos;
  out("l%d:\n", label);
  // Control may arrive from several places with different values in Y, so nothing is assumed after
  // a label.
  forget_y();
}

namespace {

// A label of the IC list too far away for an 8-bit displacement, judged by
// the sizes pass 0 estimated (each at least the real size).
bool far_label(int label) {
  if (cg.pass == 0 || cg.ic_index >= static_cast<int>(cg.ic_pos.size())) return false;
  auto it = cg.label_pos.find(label);
  if (it == cg.label_pos.end()) return false;
  int64_t distance = it->second - cg.ic_pos[static_cast<size_t>(cg.ic_index)];
  // A short branch reaches about 127 bytes, but the distance is measured from the start of the IC,
  // so the limit is lower. With the IC at 400 and the label at 510, the distance of 110 selects
  // the long form.
  return distance > 100 || distance < -100;
}

const char *inverted_branch(const char *mnemonic) {
  static const char *const pairs[][2] = {{"beq", "bne"}, {"bcc", "bcs"}, {"bmi", "bpl"}, {"bvc", "bvs"}};
  for (const auto &p : pairs) {
    if (std::strcmp(mnemonic, p[0]) == 0) return p[1];
    if (std::strcmp(mnemonic, p[1]) == 0) return p[0];
  }
  return nullptr;
}

}  // namespace

// brl has no condition, so the inverse branch hops over it: beq to l5 becomes bne l9, brl l5, l9.
// Emitting the skip label also forgets Y.
void long_branch(const char *mnemonic, int label) {
  if (std::strcmp(mnemonic, "bra") == 0) {
    out("\tbrl\tl%d\n", label);
    return;
  }
  const char *inverse = inverted_branch(mnemonic);
  if (!inverse) CG_FAIL();
  int skip = new_label();
  out("\t%s\tl%d\n\tbrl\tl%d\n", inverse, skip, label);
  emit_label(skip);
}

void branch_to(const char *mnemonic, int label) {
  if (far_label(label)) {
    long_branch(mnemonic, label);
    return;
  }
  out("\t%s\tl%d\n", mnemonic, label);
}

// ---- stack --------------------------------------------------------------------------
void adjust_stack(int64_t n, bool keep_a) {
  if (n == 0) return;
  // Up to four words are popped with ply, which spares A but loses Y; reserving with phy changes
  // neither. Odd or larger amounts go through A, so 10 takes the tsc path, and with keep_a the old
  // A waits in Y.
  if (n > 0 && n <= 8 && n % 2 == 0) {
    for (int64_t i = 0; i < n; i += 2) out("\tply\n");
    forget_y();
  } else if (n < 0 && n >= -8 && n % 2 == 0) {
    for (int64_t i = 0; i < -n; i += 2) out("\tphy\n");
  } else {
    if (keep_a) out("\ttay\n");
    out("\ttsc\n");
    if (n == 1) out("\tinc\n");
    else if (n == -1) out("\tdec\n");
    else out("\tclc\n\tadc\t#%ld\n", static_cast<long>(n));
    out("\ttcs\n");
    if (keep_a) {
      out("\ttya\n");
      forget_y();
    }
  }
  // Positive n releases stack and negative n reserves it, hence the subtraction.
  cg.pushed -= n;
}

void flush_pending_pops() {
  if (cg.pending_pop == 0) return;
  // The marks are read directly instead of through acc_live, so A is kept even if the current IC
  // mentions it.
  bool keep = cg.result_live || (cg.marks[R_A] & MARK_ALLOCATED) || (cg.marks[R_AX] & MARK_ALLOCATED);
  int64_t n = cg.pending_pop;
  cg.pending_pop = 0;
  adjust_stack(n, keep);
}

// ---- temporaries --------------------------------------------------------------------
int get_temp(int bytes, bool allow_x) {
  if (allow_x && bytes == 2 && !allocated(R_X) && !touched(R_X) && !(cg.current && ic_reads_reg(cg.current, R_X)) &&
      cg.x_save_reg == 0) {
    cg.marks[R_X] |= MARK_TEMP;
    return R_X;
  }
  for (int round = 0; round < 3; round++) {
    for (int r = MAXR; r >= R_ZP0; r--) {
      if (!candidate(r, bytes)) continue;
      bool busy = allocated(r);
      if (round == 0 && (busy || !regscratch[r])) continue;
      if (round == 1 && busy) continue;
      if (round == 2) push_busy(r, bytes);
      mark_temp(r);
      return r;
    }
  }
  if (cg.current) print_IC(stdout, cg.current);
  CG_FAIL();
}

std::vector<int> pushed_for_ic() {
  std::vector<int> words;
  for (const pushed_word &w : pushed_words) words.push_back(w.reg * 2 + w.byte / 2);
  return words;
}

// X as a temporary of the current IC: free, or saved for the IC and reloaded after it.
bool claim_x_temp() {
  if (touched(R_X) || (cg.current && ic_reads_reg(cg.current, R_X))) return false;
  bool saved = cg.x_save_reg != 0 || ((cg.marks[R_AX] & MARK_ALLOCATED) && cg.acc_save == SAVE_ZP);
  bool busy = allocated(R_X) || (cg.marks[R_AX] & MARK_ALLOCATED);
  if (busy && !saved) return false;
  cg.marks[R_X] |= MARK_TEMP;
  return true;
}

// The words are pulled with pla, so the stack must be back at the level push_busy left.
void release_temps_after_ic() {
  pull_pushed();
  for (int r = 1; r <= MAXR; r++) cg.marks[r] &= ~(MARK_TEMP | MARK_PUSHED);
}

// ---- accumulator protocol -----------------------------------------------------------
namespace {

// The IC replaces the register's value: it writes the register as its
// target, or it passes values in the return register. An IC that only reads
// the register leaves a value that is still wanted after it.
bool current_touches(int r) {
  const IC *p = cg.current;
  if (!p) return false;
  if (p->code == IC_SETRETURN || p->code == IC_GETRETURN || p->code == IC_CALL) return true;
  const operand &z = p->z;
  return (z.flags & OP_REG) && !(z.flags & DREFOBJ) && operand_uses_reg(z, r);
}

// The register's value ends with the current IC: every allocation that
// holds it (the register itself, or the a/x pair) is released by the
// register ICs right behind it, so nothing reads it afterwards.
bool released_after_current(int r) {
  const IC *p = cg.current;
  if (!p) return false;
  bool pending[2] = {(cg.marks[r] & MARK_ALLOCATED) != 0, (cg.marks[R_AX] & MARK_ALLOCATED) != 0};
  for (const IC *n = p->next; n && (n->code == IC_FREEREG || n->code == IC_ALLOCREG); n = n->next) {
    if (n->code != IC_FREEREG) continue;
    if (n->q1.reg == r) pending[0] = false;
    if (n->q1.reg == R_AX) pending[0] = pending[1] = false;  // the pair takes its halves along
  }
  return !pending[0] && !pending[1];
}

}  // namespace

bool acc_live() {
  bool busy = (cg.marks[R_A] & MARK_ALLOCATED) || (cg.marks[R_AX] & MARK_ALLOCATED);
  return busy && !current_touches(R_A) && !released_after_current(R_A);
}

bool x_live() {
  bool busy = (cg.marks[R_X] & MARK_ALLOCATED) || (cg.marks[R_AX] & MARK_ALLOCATED);
  return busy && !current_touches(R_X) && !released_after_current(R_X);
}

void save_acc_for_ic() {
  if (acc_live()) {
    // X of a live a/x goes along unless the IC itself sets X (a move into
    // X while A waits): restoring it would undo that move.
    bool pair = (cg.marks[R_AX] & MARK_ALLOCATED) && !current_touches(R_X);
    int r = get_temp(pair ? 4 : 2);
    out("\tsta\t%s\n", regemit[r]);
    if (pair) out("\tstx\t%s+2\n", regemit[r]);
    cg.acc_save = SAVE_ZP;
    cg.acc_save_reg = r;
    cg.acc_save_pair = pair;
  }
  if (x_live() && !(cg.marks[R_AX] & MARK_ALLOCATED && cg.acc_save == SAVE_ZP)) {
    int r = get_temp(2);
    out("\tstx\t%s\n", regemit[r]);
    cg.x_save_reg = r;
  }
}

void restore_acc_after_ic() {
  if (cg.x_save_reg) out("\tldx\t%s\n", regemit[cg.x_save_reg]);
  cg.x_save_reg = 0;
  switch (cg.acc_save) {
    case SAVE_ZP:
      out("\tlda\t%s\n", regemit[cg.acc_save_reg]);
      if (cg.acc_save_pair) out("\tldx\t%s+2\n", regemit[cg.acc_save_reg]);
      break;
    case SAVE_STACK: out("\tpla\n"); cg.pushed -= 2; break;
    case SAVE_X: out("\ttxa\n"); break;
    case SAVE_Y: out("\ttya\n"); break;
    default: break;
  }
  cg.acc_save = SAVE_NONE;
  cg.acc_save_reg = 0;
  cg.acc_save_pair = false;
}

// Short-term save within an IC, skipped if A is already saved for the whole IC. R28 is the single
// slot, so begin and end pairs must not nest and the code between them must leave R28 alone.
void protect_acc_begin(bool &saved) {
  saved = false;
  if (!acc_live() || cg.acc_save != SAVE_NONE) return;
  out("\tsta\t%s\n", regemit[R28]);
  saved = true;
}

void protect_acc_end(bool saved) {
  if (saved) out("\tlda\t%s\n", regemit[R28]);
}

}  // namespace m65816::cg
