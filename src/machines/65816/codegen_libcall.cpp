// Multiplications, divisions and remainders that reach the code generator
// as ICs (the front end's own size computations): the runtime routine that
// library_routine names, called with its argument registers.
#include <vector>
#include "machines/65816/codegen.h"

namespace m65816::cg {

namespace {

int register_bytes(int r) {
  int h[2];
  return register_pair_halves(r, h) ? 4 : 2;
}

// The zero-page words of an argument register that hold a live value.
void save_live_words(int r, std::vector<int> &saved) {
  int h[2];
  int words[2] = {r, 0};
  if (register_pair_halves(r, h)) {
    words[0] = h[0];
    words[1] = h[1];
  }
  for (int w : words) {
    if (w <= 0 || !(cg.marks[w] & MARK_ALLOCATED)) continue;
    out("\tpei\t(%s)\n", regemit[w]);
    cg.pushed += 2;
    saved.push_back(w);
  }
}

void restore_words(std::vector<int> &saved) {
  for (size_t i = saved.size(); i-- > 0;) {
    out("\tply\n\tsty\t%s\n", regemit[saved[i]]);
    cg.pushed -= 2;
  }
  if (!saved.empty()) forget_y();
}

}  // namespace

void gen_library_operation(IC *p) {
  const char *name = library_routine(p->code, p->typf, p->typf2);
  const runtime_routine *r = name ? find_runtime_routine(name) : nullptr;
  if (!r || r->arg_count != 2 || !r->arg_reg[0] || !r->arg_reg[1]) CG_FAIL();
  int size = op_size(p->typf);
  std::vector<int> saved;
  for (int k = 0; k < 2; k++) {
    if (operand_uses_reg(p->z, r->arg_reg[k])) continue;
    save_live_words(r->arg_reg[k], saved);
  }
  operand parked = register_operand(register_bytes(r->arg_reg[1]) == 4 ? R30PAIR : R30);
  move_value(p->q2, parked, p->typf, size);
  move_value(p->q1, register_operand(r->arg_reg[0]), p->typf, size);
  move_value(parked, register_operand(r->arg_reg[1]), p->typf, size);
  out("\t%s\t___%s\n", tgt.call_mnemonic, name + 2);
  forget_y();
  for (int k = 0; k < 2; k++) note_used(r->arg_reg[k]);
  move_value(register_operand(r->result_reg), p->z, p->typf, size);
  restore_words(saved);
}

}  // namespace m65816::cg
