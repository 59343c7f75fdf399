// Widening of operations in char or short that the target cannot perform in
// the narrow type: the operands go through int temporaries.
#include <cstdio>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/settings.h"
#include "opt/flow.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace simplify_detail;

namespace {

IC *convert_ic(int to, int from, const operand &q, const operand &z, const IC *model) {
  IC *c = new_IC();
  c->code = IC_CONVERT;
  c->typf = to;
  c->typf2 = from;
  c->q1 = q;
  c->z = z;
  c->line = model->line;
  c->file = model->file;
  return c;
}

operand int_temporary(int typf) {
  operand t{};
  t.flags = OP_VAR;
  t.v = new_temporary(T_INT | (typf & Q_UNSIGNED), nullptr);
  return t;
}

// Without a block the instruction goes into the global list, and a null after makes it the new
// head.
void place(flowgraph *block, IC *after, IC *p) {
  if (block) {
    insert_IC_into_block(block, after, p);
  } else if (after) {
    insert_after(after, p);
  } else {
    p->next = first_ic;
    if (first_ic) first_ic->prev = p;
    else last_ic = p;
    first_ic = p;
  }
}

// The range tests depend on the numeric order of the IC_ codes.
bool widened_code(int code) {
  return (code >= IC_OR && code <= IC_AND) || (code >= IC_LSL && code <= IC_MOD) || code == IC_NOT || code == IC_NEG;
}

}  // namespace

bool fix_shortop(flowgraph *block, IC *p) {
  int c = type_code_of(p->typf);
  if ((c != T_CHAR && c != T_SHORT) || !widened_code(p->code) || narrow_op_ok(p->code, p->typf)) return false;
  if (tracing()) trace_ic("fix shortop\n", p);
  // Taken before p->typf is widened, since the conversion back still needs the narrow type.
  int narrow = p->typf & ~(Q_VOLATILE | Q_CONST);
  int wide = T_INT | (narrow & Q_UNSIGNED);
  // A shift count keeps its own type, so only the left operand of a shift is converted.
  bool shift = p->code == IC_LSL || p->code == IC_LSR;
  operand a = int_temporary(narrow);
  place(block, p->prev, convert_ic(wide, narrow, p->q1, a, p));
  p->q1 = a;
  if (p->q2.flags && !shift) {
    operand b = int_temporary(narrow);
    // p->prev is by now the first conversion, so the order becomes q1, q2, operation.
    place(block, p->prev, convert_ic(wide, narrow, p->q2, b, p));
    p->q2 = b;
  }
  operand r = int_temporary(narrow);
  // The old z is saved for the last step: a char addition runs in int into r, and the conversion
  // placed behind p cuts the sum back to char and stores it here.
  operand target = p->z;
  p->z = r;
  p->typf = wide;
  if (shift) p->typf2 = p->typf2 ? p->typf2 : wide;
  place(block, p, convert_ic(narrow, wide, r, target, p));
  if (tracing()) {
    std::printf("to;\n");
    print_IC(stdout, p);
  }
  return true;
}
