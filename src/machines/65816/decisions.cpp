// Code decisions the optimizer and the IC generation ask for: conversions
// without code, operations in narrow types, cheap loop steps.
#include "machines/65816/machine.h"
#include "main/settings.h"

using namespace m65816;

namespace {

// Type codes that share one representation (a conversion between them is free).
int representation_class(int code) {
  if (code == T_SHORT || code == T_INT || code == T_NPOINTER) return T_INT;
  if (code == T_HPOINTER3) return T_FPOINTER3;
  if (code == T_HPOINTER4) return T_FPOINTER4;
  if (is_floating(code)) {
    if (!tgt.ieee) return T_FLOAT;
    if (code == T_LDOUBLE) return T_DOUBLE;
  }
  return code;
}

}  // namespace

int must_convert(int from_typf, int to_typf, int /*constant_flag*/) {
  return representation_class(code_of(from_typf)) != representation_class(code_of(to_typf));
}

int narrow_op_ok(int code, int typf) {
  switch (code) {
    case IC_OR: case IC_EOR: case IC_AND: case IC_LSL: case IC_LSR: case IC_ADD:
    case IC_SUB: case IC_NEGATE: case IC_NOT: case IC_NEG: case IC_COMPARE:
      return 1;
    case IC_MUL:
      return code_of(typf) != T_CHAR;
    default:
      return 0;
  }
}

int cheap_loop_step(int64_t step) {
  if (step == 1 || step == 2) return 1;
  if (!opt_speed) return 0;
  return step == 4 || step == 8 || step == 256 || step == 512;
}

int may_trap(const IC *p) {
  if (!p) return 0;
  if ((p->q1.flags | p->q2.flags | p->z.flags) & DREFOBJ) return 1;
  bool constant_divisor = (p->q2.flags & OP_CONST) != 0;
  return (p->code == IC_DIV || p->code == IC_MOD) && !constant_divisor;
}
