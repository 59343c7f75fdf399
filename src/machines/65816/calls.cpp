// Registers of return values and arguments.
#include <cstdio>
#include <cstring>
#include "machines/65816/machine.h"

namespace m65816 {

int return_register_of_typf(int typf) {
  int code = code_of(typf);
  if (tgt.oldfp && is_floating(code)) return R_ZP0;
  switch (code) {
    case T_CHAR: case T_SHORT: case T_INT: case T_ENUM: case T_NPOINTER:  // an enum behaves as int
      return R_A;
    case T_LONG: case T_FLOAT: case T_FPOINTER3: case T_HPOINTER3: case T_FPOINTER4: case T_HPOINTER4:
      return R_AX;
    case T_DOUBLE: case T_LDOUBLE:
      return tgt.ieee ? R_BTMPPAIR0 : R_AX;
    case T_LLONG:
      return R_BTMPPAIR0;
    default:
      return R_NONE;  // struct, union, void: returned through memory or not at all
  }
}

}  // namespace m65816

using namespace m65816;

namespace {

bool attr_contains(const type_desc *t, const char *name) {
  return t && t->attr && std::strstr(t->attr, name);
}

// The function type and the types it is built from.
bool any_level_has(const type_desc *t, const char *name) {
  for (; t; t = t->next)
    if (attr_contains(t, name)) return true;
  return false;
}

// Declared parameters of a function type, counting the terminating entry.
int parameter_entries(const type_desc *function_type) {
  if (!function_type || !function_type->exact) return 0;
  return function_type->exact->count;
}

// r28-r31 are the code generator's own temporaries and never carry arguments.
constexpr int FIRST_PRIVATE_ZP = 28;

bool word_argument(int code) {
  return code == T_CHAR || code == T_SHORT || code == T_INT || code == T_NPOINTER;
}

// A cc65-style function takes only its last declared parameter in a register.
int cc65_argument(arg_state *state, int code, const type_desc *function_type) {
  state->regs_used++;
  int count = parameter_entries(function_type);
  std::printf("arg=%d cnt=%d\n", state->regs_used, count);
  if (state->regs_used != count - 1) return R_NONE;
  if (code == T_CHAR) return R_A;
  if (code == T_SHORT || code == T_INT || code == T_NPOINTER) return R_AX;
  return R_NONE;
}

// The first argument that fits goes to the accumulator.  A floating value
// only fits with msfp4, and only in its 4-byte form (a/x holds 32 bits).
bool accumulator_argument(int code, const type_desc *t) {
  if (is_integer(code) && code != T_LLONG) return true;
  if (is_pointer(code)) return true;
  return tgt.msfp4 && is_floating(code) && type_size(t) <= 4;
}

bool btmp_pair_argument(int code) {
  return code == T_LLONG || (tgt.ieee && (code == T_DOUBLE || code == T_LDOUBLE));
}

}  // namespace

int return_register(const type_desc *return_type) {
  if (!return_type) return R_NONE;
  // Accept the function type itself as well as its return type.
  if (code_of(return_type->flags) == T_FUNCTION) {
    if (attr_contains(return_type, "__pascal__")) return R_A;
    return return_register(return_type->next);
  }
  if (attr_contains(return_type, "__pascal__")) return R_A;
  return return_register_of_typf(return_type->flags);
}

int argument_register(arg_state *state, const type_desc *t, int vararg, const type_desc *function_type) {
  if (!state || !t) return R_NONE;
  int code = code_of(t->flags);
  if (vararg) return R_NONE;
  if (tgt.oldfp && is_floating(code)) return R_NONE;
  if (any_level_has(function_type, "__pascal__")) return R_NONE;
  if (any_level_has(function_type, "__cc65__")) return cc65_argument(state, code, function_type);
  if (!tgt.no_acc_parm && state->regs_used == 0 && accumulator_argument(code, t)) {
    state->regs_used = 2;
    return type_size(t) <= 2 ? R_A : R_AX;
  }
  if ((tgt.no_acc_parm || state->regs_used != 0) && word_argument(code)) {
    int k = state->regs_used - (tgt.no_acc_parm ? 0 : 2);
    if (k < tgt.reg_args && k < FIRST_PRIVATE_ZP) {
      state->regs_used++;
      return zp_reg(k);
    }
  }
  if (btmp_pair_argument(code) && state->pairs_used < 2) return R_BTMPPAIR0 + state->pairs_used++;
  return R_NONE;
}
