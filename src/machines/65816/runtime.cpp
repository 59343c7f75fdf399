// The runtime routines that the compiler calls, with the registers their
// arguments arrive in.  target_init() resolves the option-dependent places and
// hands every routine to the registration hook of the front end.
#include <string_view>
#include "machines/65816/machine.h"

// May stay null: declare_runtime_routines() then still fills the table but reports nothing.
runtime_routine_hook declare_runtime_routine = nullptr;

using namespace m65816;

namespace {

// Where an argument arrives, before the options are applied.
enum arg_place : int {
  // Must stay the first enumerator, because the empty entry "none" is zero-initialised and so gets
  // this place.
  STACK,
  FIXED,       // the register in the entry
  F1,          // stack with oldfp, else a/x with msfp4, else r0/r1
  F2,          // stack with oldfp, else a/x with msfp4, else r2/r3
  F3,          // stack with oldfp, else r2/r3 with msfp4, else r0/r1
  F4,          // stack with oldfp, else a/x with msfp4, else r0/r1
  A_OR_R0,     // a with msfp4, else r0
  OLDFP_STACK  // stack with oldfp, else the register in the entry
};

// reg counts only for FIXED and OLDFP_STACK; the other places choose the register themselves or
// use none.
struct arg_spec {
  int type;
  arg_place place;
  int reg;
};

// Arguments stand in call order, and a routine with one argument fills the second slot with
// "none". The array size and the loop in declare_runtime_routines() both fix the limit at two.
struct routine_spec {
  const char *name;
  int result_type;
  int arg_count;
  arg_spec args[2];
};

constexpr int U = Q_UNSIGNED;
constexpr int R0 = R_ZP0, R1 = R_ZP0 + 1;
constexpr int R0R1 = R_ZPPAIR0, R2R3 = R_ZPPAIR0 + 1, R4R5 = R_ZPPAIR0 + 2, R6R7 = R_ZPPAIR0 + 3;
constexpr int BTMP01 = R_BTMPPAIR0;

constexpr arg_spec reg(int type, int r) { return {type, FIXED, r}; }
constexpr arg_spec stack(int type) { return {type, STACK, 0}; }
constexpr arg_spec fp(int type, arg_place p) { return {type, p, 0}; }
constexpr arg_spec oldfp_or(int type, int r) { return {type, OLDFP_STACK, r}; }
constexpr arg_spec none{};

// The order of the operands differs between the float routines. With msfp4, "__addflt32" takes its
// first argument in a/x and the second in r2/r3, while "__subflt32" takes the first in r2/r3 and
// the second in a/x. Without msfp4 and oldfp, both use r2/r3 and then r0/r1.
constexpr routine_spec routines[] = {
    {"__mulint8", T_CHAR, 2, {reg(T_CHAR, R0), reg(T_CHAR, R1)}},
    {"__mulint8snes", T_CHAR, 2, {reg(T_CHAR, R_A), reg(T_CHAR, R0)}},
    {"__mulint16", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__mulint16snes", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__divint16", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__divint16snes", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__modint16", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__modint16snes", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__modint16wo", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__divint16wo", T_INT, 2, {reg(T_INT, R0), reg(T_INT, R1)}},
    {"__muluint16", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__divuint16", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__divuint16snes", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__moduint16", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__moduint16snes", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__divuint16wo", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__moduint16wo", U | T_INT, 2, {reg(U | T_INT, R0), reg(U | T_INT, R1)}},
    {"__mulint32", T_LONG, 2, {reg(T_LONG, R2R3), reg(T_LONG, R4R5)}},
    {"__mulint32snes", T_LONG, 2, {reg(T_LONG, R6R7), reg(T_LONG, R4R5)}},
    {"__muluint32", U | T_LONG, 2, {reg(U | T_LONG, R2R3), reg(U | T_LONG, R4R5)}},
    {"__divint32", T_LONG, 2, {reg(T_LONG, R0R1), reg(T_LONG, R2R3)}},
    {"__modint32", T_LONG, 2, {reg(T_LONG, R0R1), reg(T_LONG, R2R3)}},
    {"__divint32wo", T_LONG, 2, {reg(T_LONG, R0R1), reg(T_LONG, R2R3)}},
    {"__modint32wo", T_LONG, 2, {reg(T_LONG, R0R1), reg(T_LONG, R2R3)}},
    {"__divuint32", U | T_LONG, 2, {reg(U | T_LONG, R0R1), reg(U | T_LONG, R2R3)}},
    {"__moduint32", U | T_LONG, 2, {reg(U | T_LONG, R0R1), reg(U | T_LONG, R2R3)}},
    {"__divuint32wo", U | T_LONG, 2, {reg(U | T_LONG, R0R1), reg(U | T_LONG, R2R3)}},
    {"__moduint32wo", U | T_LONG, 2, {reg(U | T_LONG, R0R1), reg(U | T_LONG, R2R3)}},
    {"__mulint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__addint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__subint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__andint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__orint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__eorint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__divint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__modint64", T_LLONG, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__divuint64", U | T_LLONG, 2, {stack(U | T_LLONG), stack(U | T_LLONG)}},
    {"__moduint64", U | T_LLONG, 2, {stack(U | T_LLONG), stack(U | T_LLONG)}},
    {"__negint64", T_LLONG, 1, {stack(T_LLONG), none}},
    {"__lslint64", T_LLONG, 2, {stack(T_LLONG), stack(T_INT)}},
    {"__lsrint64", T_LLONG, 2, {stack(T_LLONG), stack(T_INT)}},
    {"__lsruint64", U | T_LLONG, 2, {stack(U | T_LLONG), stack(T_INT)}},
    {"__cmpsint64", T_INT, 2, {stack(T_LLONG), stack(T_LLONG)}},
    {"__cmpuint64", T_INT, 2, {stack(U | T_LLONG), stack(U | T_LLONG)}},
    {"__sint32toflt32", T_FLOAT, 1, {fp(T_LONG, F1), none}},
    {"__uint32toflt32", T_FLOAT, 1, {fp(U | T_LONG, F1), none}},
    {"__flt32tosint32", T_LONG, 1, {fp(T_FLOAT, F1), none}},
    {"__flt32touint32", U | T_LONG, 1, {fp(T_FLOAT, F1), none}},
    {"__flt32tosint16", T_INT, 1, {fp(T_FLOAT, F1), none}},
    {"__flt32touint16", U | T_INT, 1, {fp(T_FLOAT, F1), none}},
    {"__sint16toflt32", T_FLOAT, 1, {fp(T_INT, A_OR_R0), none}},
    {"__uint16toflt32", T_FLOAT, 1, {fp(U | T_INT, A_OR_R0), none}},
    {"__sint32toflt64", T_DOUBLE, 1, {oldfp_or(T_LONG, R0R1), none}},
    {"__uint32toflt64", T_DOUBLE, 1, {oldfp_or(U | T_LONG, R0R1), none}},
    {"__sint16toflt64", T_DOUBLE, 1, {reg(T_INT, R0), none}},
    {"__uint16toflt64", T_DOUBLE, 1, {reg(U | T_INT, R0), none}},
    {"__flt64tosint32", T_LONG, 1, {oldfp_or(T_DOUBLE, BTMP01), none}},
    {"__flt64touint32", U | T_LONG, 1, {oldfp_or(T_DOUBLE, BTMP01), none}},
    {"__flt64tosint16", T_INT, 1, {oldfp_or(T_DOUBLE, BTMP01), none}},
    {"__flt64touint16", U | T_INT, 1, {oldfp_or(T_DOUBLE, BTMP01), none}},
    {"__flt64toflt32", T_FLOAT, 1, {oldfp_or(T_DOUBLE, BTMP01), none}},
    {"__flt32toflt64", T_DOUBLE, 1, {oldfp_or(T_FLOAT, R0R1), none}},
    {"__addflt32", T_FLOAT, 2, {fp(T_FLOAT, F2), fp(T_FLOAT, F3)}},
    {"__mulflt32", T_FLOAT, 2, {fp(T_FLOAT, F2), fp(T_FLOAT, F3)}},
    {"__subflt32", T_FLOAT, 2, {oldfp_or(T_FLOAT, R2R3), fp(T_FLOAT, F4)}},
    {"__divflt32", T_FLOAT, 2, {oldfp_or(T_FLOAT, R2R3), fp(T_FLOAT, F4)}},
    {"__negflt32", T_FLOAT, 1, {fp(T_FLOAT, F1), none}},
    {"__cmpsflt32", T_INT, 2, {fp(T_FLOAT, F2), fp(T_FLOAT, F3)}},
};

constexpr int ROUTINE_COUNT = sizeof routines / sizeof routines[0];
// Runs parallel to routines[], index for index. The hook and the lookup functions hand out
// pointers into it, so it has static storage, and a repeated declaration rewrites the entries in
// place.
runtime_routine resolved[ROUTINE_COUNT];

// The floating places: stack with oldfp, else the msfp4 or the default register.
int floating_place(int msfp4_reg, int default_reg) {
  // oldfp is tested first and therefore wins when msfp4 is set as well.
  if (tgt.oldfp) return 0;
  return tgt.msfp4 ? msfp4_reg : default_reg;
}

// Turns a place into a register number under the current options; 0 means the stack.
int place_register(const arg_spec &a) {
  switch (a.place) {
    case STACK: return 0;
    case FIXED: return a.reg;
    case F1: return floating_place(R_AX, R0R1);
    case F2: return floating_place(R_AX, R2R3);
    case F3: return floating_place(R2R3, R0R1);
    case F4: return floating_place(R_AX, R0R1);
    // Does not look at oldfp, so the 16-bit integer to float conversions get their argument in a
    // register under every option.
    case A_OR_R0: return tgt.msfp4 ? R_A : R0;
    case OLDFP_STACK: return tgt.oldfp ? 0 : a.reg;
  }
  // Every enumerator returns inside the switch, so only a value outside the enum gets here.
  return 0;
}

// The runtime does not document which registers each routine uses, so a call
// is taken to change every scratch register, as any call may.
uint64_t scratch_mask() {
  // Bit r stands for register r, and bit 0 stays clear because the loop starts at 1. The shift is
  // defined only while MAXR is below 64.
  uint64_t mask = 0;
  for (int r = 1; r <= MAXR; r++)
    if (regscratch[r]) mask |= uint64_t{1} << r;
  return mask;
}

}  // namespace

namespace m65816 {

// Needs setup_registers() to have run, since the mask is built from regscratch, and the options to
// be final, since the argument places depend on them. Changing an option later does not update the
// table.
void declare_runtime_routines() {
  uint64_t changed = scratch_mask();
  for (int i = 0; i < ROUTINE_COUNT; i++) {
    const routine_spec &s = routines[i];
    runtime_routine &r = resolved[i];
    r.name = s.name;
    r.result_type = s.result_type;
    // The result register is not part of the table; it follows from the result type alone,
    // whichever places the arguments use.
    r.result_reg = return_register_of_typf(s.result_type);
    r.arg_count = s.arg_count;
    for (int k = 0; k < 2; k++) {
      r.arg_type[k] = k < s.arg_count ? s.args[k].type : 0;
      // An unused slot gets 0 just like a stack argument, so readers must go by arg_count to tell
      // the two apart.
      r.arg_reg[k] = k < s.arg_count ? place_register(s.args[k]) : 0;
    }
    r.changed_regs = changed;
    // Set for every entry without a per-routine choice; a routine that does more than compute its
    // result would need a field of its own in routine_spec.
    r.no_side_effects = true;
  }
  // A separate loop, so that the whole table is resolved before the hook sees the first entry and
  // may already look up other routines.
  if (declare_runtime_routine)
    for (const runtime_routine &r : resolved) declare_runtime_routine(&r);
}

}  // namespace m65816

int runtime_routine_count() { return ROUTINE_COUNT; }

// Gives nullptr outside 0..ROUTINE_COUNT - 1. The entries carry their contents only after
// declare_runtime_routines() has run.
const runtime_routine *runtime_routine_at(int i) {
  if (i < 0 || i >= ROUTINE_COUNT) return nullptr;
  return &resolved[i];
}

// Linear search for the exact name, including the leading underscores; a null or unknown name
// gives nullptr. Call it only after declare_runtime_routines(), because the names it compares are
// filled in there.
const runtime_routine *find_runtime_routine(const char *name) {
  for (const runtime_routine &r : resolved)
    if (name && std::string_view(r.name) == name) return &r;
  return nullptr;
}
