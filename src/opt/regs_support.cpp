// Small helpers of the register steps: register overlap, operand and IC
// construction, and placing new ICs at the start of the function.
#include "machines/target.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace regs_detail {

namespace {

// A number outside 1 to MAXR counts as no pair. The array h is then left unset, so callers may
// read it only after a nonzero result.
int halves_of(int r, int h[2]) { return r > 0 && r <= MAXR ? register_pair_halves(r, h) : 0; }

}  // namespace

bool regs_overlap(int a, int b) {
  // Zero stands for no register, so a move without a source or target register conflicts with
  // nothing.
  if (a <= 0 || b <= 0) return false;
  if (a == b) return true;
  int ha[2], hb[2];
  bool pa = halves_of(a, ha), pb = halves_of(b, hb);
  if (pa && (ha[0] == b || ha[1] == b)) return true;
  if (pb && (hb[0] == a || hb[1] == a)) return true;
  // Two different pairs still collide when they share one half.
  if (pa && pb) return ha[0] == hb[0] || ha[0] == hb[1] || ha[1] == hb[0] || ha[1] == hb[1];
  return false;
}

// Marking a pair also takes its halves, but marking a half does not mark the pair around it;
// whoever offers a pair must test both halves.
void mark_register(bool *taken, int r) {
  if (r <= 0 || r > MAXR) return;
  taken[r] = true;
  int h[2];
  if (halves_of(r, h)) taken[h[0]] = taken[h[1]] = true;
}

const char *register_name(int r) {
  if (r < 0) r = -r;
  return r <= MAXR && regnames[r] ? regnames[r] : "?";
}

int type_word(const type_desc *t) {
  if (!t) return T_INT;
  // Only the type code is swapped for int; qualifier bits such as unsigned or volatile stay in the
  // word.
  if (type_code_of(t->flags) == T_ENUM) return (t->flags & ~TYPE_MASK) | T_INT;
  return t->flags;
}

operand register_operand(int r) {
  operand o{};
  o.flags = OP_REG;
  o.reg = r;
  return o;
}

// With r equal to 0 the operand means the variable's memory slot. Otherwise it names the register
// and still carries the variable.
operand variable_operand(var_desc *v, int r) {
  operand o{};
  o.flags = r ? (OP_VAR | OP_REG) : OP_VAR;
  o.reg = r;
  o.v = v;
  return o;
}

namespace {

// New ICs at the function's start take the position of its first IC.
IC *positioned_ic(int code) {
  IC *p = new_IC();
  p->code = code;
  p->line = first_ic ? first_ic->line : current_line;
  p->file = first_ic ? first_ic->file : current_file;
  return p;
}

}  // namespace

IC *new_register_ic(int code, int r) {
  IC *p = positioned_ic(code);
  p->q1 = register_operand(r);
  return p;
}

IC *new_move(int code, int typf, int typf2, const operand &q1, const operand &z, int64_t size) {
  IC *p = positioned_ic(code);
  p->typf = typf;
  p->typf2 = typf2;
  p->q1 = q1;
  p->z = z;
  // A move keeps its byte count in q2; for other codes, such as a convert, the size argument is
  // ignored.
  if (code == IC_MOVE) p->q2.val.vmax = size;
  return p;
}

void chain_append(ic_chain &c, IC *p) {
  p->prev = c.last;
  p->next = nullptr;
  if (c.last) c.last->next = p;
  else c.first = p;
  c.last = p;
}

// The chain goes in front of what is already there, so of two chains the one placed last comes
// first. It is emptied afterwards, so its ICs cannot be linked in twice.
void place_at_head(ic_chain &c) {
  if (!c.first) return;
  c.last->next = first_ic;
  if (first_ic) first_ic->prev = c.last;
  else last_ic = c.last;
  first_ic = c.first;
  c = ic_chain{};
}

}  // namespace regs_detail
