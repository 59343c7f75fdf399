// The register table and the register queries of the allocator and the IC
// generation: which register may hold which type, and register pairs.
#include <cstdio>
#include "machines/65816/machine.h"
#include "main/settings.h"

const char *regnames[MAXR + 1];
const char *regemit[MAXR + 1];
int regsize[MAXR + 1];
int regtype[MAXR + 1];
int regscratch[MAXR + 1];
int regsa[MAXR + 1];
int regprio[MAXR + 1];

namespace m65816 {

namespace {

constexpr int NAME_LEN = 16;
// regnames and regemit keep pointers into these rows, so the texts need static storage and one row
// per register.
char name_store[MAXR + 1][NAME_LEN];  // texts of the generated register names

struct fixed_register {
  int number;
  const char *name;
  int size, spill_type, scratch, reservation;
};

// a and a/x carry mark 2 (reserved only without global allocation);
// glob-acc clears it in setup_registers().
constexpr fixed_register fixed_registers[] = {
    {R_NONE, "noreg", 0, T_STRANGE, 0, 0},
    {R_A, "a", 2, T_INT, 1, 2},
    {R_X, "x", 2, T_INT, 1, 0},
    {R_Y, "y", 2, T_INT, 0, 1},
    {4, "s", 0, T_STRANGE, 0, 1},
    {5, "s", 0, T_STRANGE, 0, 1},
    {R_S, "s", 2, T_INT, 0, 1},
    {R_AX, "a/x", 4, T_FLOAT, 1, 2},
};

void set_register(int r, const char *name, const char *emitted, int size, int spill_type,
                  int scratch, int reservation) {
  regnames[r] = name;
  regemit[r] = emitted;
  regsize[r] = size;
  regtype[r] = spill_type;
  regscratch[r] = scratch;
  regsa[r] = reservation;
}

const char *make_name(int r, const char *format, int k) {
  std::snprintf(name_store[r], NAME_LEN, format, k);
  return name_store[r];
}

// Reads the names of both halves, so they must be set before the pair: r2 and r3 give "r2/r3".
const char *make_pair_name(int r, int low, int high) {
  std::snprintf(name_store[r], NAME_LEN, "%s/%s", regnames[low], regnames[high]);
  return name_store[r];
}

// Last zero-page register that volatile-regs leaves scratch (r0 .. r(31-n)).
int last_volatile_zp() {
  int64_t n = tgt.volatile_regs;
  if (n < 0) n = 0;
  if (n > ZP_REGS) n = ZP_REGS;
  // With n = 8 this is 23, so r0-r23 are scratch and r24-r27 are preserved. With n = ZP_REGS it is
  // -1, which leaves only the private registers scratch.
  return ZP_REGS - 1 - static_cast<int>(n);
}

// r28-r31 are the code generator's private temporaries: always scratch and reserved.
bool private_zp(int k) { return k >= 28; }

// r26/r27 hold the frame pointer of functions with variable-length arrays, which
// must survive their calls: they are kept by every callee whatever volatile-regs says.
bool frame_pointer_zp(int k) { return k == 26 || k == 27; }

void setup_zero_page(int last_volatile) {
  for (int k = 0; k < ZP_REGS; k++) {
    int r = zp_reg(k);
    const char *name = make_name(r, "r%d", k);
    int scratch = (k <= last_volatile && !frame_pointer_zp(k)) || private_zp(k);
    set_register(r, name, name, 2, T_INT, scratch, private_zp(k) ? 1 : 0);
  }
  for (int k = 0; k < ZP_REGS / 2; k++) {
    int r = zp_pair(k), low = zp_reg(2 * k), high = zp_reg(2 * k + 1);
    int scratch = 2 * k + 1 <= last_volatile && !frame_pointer_zp(2 * k);
    if (2 * k == 28) scratch = 0;  // r28/r29
    if (2 * k == 30) scratch = 1;  // r30/r31
    set_register(r, make_pair_name(r, low, high), regemit[low], 4, T_FLOAT, scratch,
                 2 * k == 30 ? 1 : 0);
  }
}

void setup_btmp() {
  for (int k = 0; k < BTMP_REGS; k++) {
    int r = R_BTMP0 + k;
    const char *name = make_name(r, "btmp%d", k);
    // The size comes from sizetab, so the entry for T_FLOAT must be set before setup_registers()
    // runs.
    set_register(r, name, name, static_cast<int>(sizetab[T_FLOAT]), T_FLOAT, 1, 0);
  }
  for (int k = 0; k < 2; k++) {
    int r = R_BTMPPAIR0 + k, low = R_BTMP0 + 2 * k, high = low + 1;
    set_register(r, make_pair_name(r, low, high), regemit[low], 8, T_LLONG, 1, 0);
  }
}

// On equal savings the allocator prefers a register the callers expect to be
// changed (no save in the prologue), then the lower number.
void set_priorities() {
  for (int r = 0; r <= MAXR; r++) regprio[r] = (regscratch[r] ? 2 * (MAXR + 1) : MAXR + 1) - r;
}

// pei (dp) in the prologue, plx and stx dp in the epilogue.
constexpr int32_t ZP_SAVE_CYCLES = 6 + 5 + 4;

}  // namespace

void setup_registers() {
  for (const fixed_register &f : fixed_registers)
    set_register(f.number, f.name, f.name, f.size, f.spill_type, f.scratch, f.reservation);
  regemit[R_AX] = regemit[R_A];
  if (tgt.glob_acc) regsa[R_A] = regsa[R_AX] = 0;
  setup_zero_page(last_volatile_zp());
  setup_btmp();
  set_priorities();
}

namespace {

bool optimizer_on() { return (optflags & 2) != 0; }

// Types that live in one 16-bit register.
bool word_sized(int code) { return code == T_CHAR || code == T_SHORT || code == T_INT || code == T_NPOINTER; }

// Types that live in a 32-bit register or pair.
bool dword_sized(int code) {
  if (code == T_LONG || code == T_FLOAT || is_far_or_huge(code)) return true;
  // Without ieee a double is handled as a 32-bit value; with it, btmp_pair_usable() accepts
  // doubles in the 8-byte pairs instead.
  return (code == T_DOUBLE || code == T_LDOUBLE) && !tgt.ieee;
}

// A near pointer is accepted only for a negative mode; the integer types are accepted for any
// mode.
bool accumulator_usable(int code, int mode) {
  if (code == T_CHAR || code == T_SHORT || code == T_INT) return true;
  return code == T_NPOINTER && mode < 0;
}

// Near pointers may use x even without the optimizer, short and int only with it, and char never.
bool x_usable(int code) {
  if (tgt.nox) return false;
  if (code == T_NPOINTER) return true;
  return (code == T_SHORT || code == T_INT) && optimizer_on();
}

bool pair_usable(int r, int code, int mode) {
  if (!dword_sized(code)) return false;
  // The mode matters only for a/x: a positive one keeps far and huge pointers out, while zero-page
  // pairs take them in any mode.
  return !(r == R_AX && is_far_or_huge(code) && mode > 0);
}

bool btmp_pair_usable(int code) {
  return code == T_LLONG || ((code == T_DOUBLE || code == T_LDOUBLE) && tgt.ieee);
}

}  // namespace

}  // namespace m65816

using namespace m65816;

int32_t register_save_cost(int r) {
  if (r <= 0 || r > MAXR) return 0;
  int h[2];
  if (register_pair_halves(r, h)) return register_save_cost(h[0]) + register_save_cost(h[1]);
  if (regscratch[r] || r < R_ZP0 || r >= R_ZP0 + ZP_REGS) return 0;
  return ZP_SAVE_CYCLES;
}

int register_used_implicitly(int r) { return r > R_NONE && r < R_ZP0; }

// Judges by type and options only; the reservation marks in regsa are not consulted. The range
// tests below rely on the numbering: fixed registers first, then zero page, its pairs, btmp and
// the btmp pairs.
int register_usable(int r, int typf, int mode) {
  int code = code_of(typf);
  if (r <= R_NONE || r > MAXR) return 0;
  if (r == R_AX && (!optimizer_on() || tgt.no_rax)) return 0;
  if (r == R_A) return accumulator_usable(code, mode);
  if (r == R_X) return x_usable(code);
  if (r < R_AX) return 0;  // y and the stack placeholders
  if (r < R_ZPPAIR0 && r >= R_ZP0) return word_sized(code);
  if (r == R_AX || (r >= R_ZPPAIR0 && r < R_BTMP0)) return pair_usable(r, code, mode);
  if (r < R_BTMPPAIR0) return dword_sized(code);
  return btmp_pair_usable(code);
}

// Fills halves with the low register first and returns 1; for a register that is no pair it
// returns 0 and leaves halves untouched.
int register_pair_halves(int r, int halves[2]) {
  if (r == R_AX) {
    halves[0] = R_A;
    halves[1] = R_X;
  } else if (r >= R_ZPPAIR0 && r < R_BTMP0) {
    // The constants are tied to the register numbering and must change with it. If R_ZPPAIR0 is 40
    // and R_ZP0 is 8, pair 41 gives 10 and 11, which are r2 and r3.
    halves[0] = 2 * r - 72;
    halves[1] = 2 * r - 71;
  } else if (r == R_BTMPPAIR0 || r == R_BTMPPAIR0 + 1) {
    halves[0] = 2 * r - 64;
    halves[1] = 2 * r - 63;
  } else {
    return 0;
  }
  return 1;
}
