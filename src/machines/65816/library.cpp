// Which ICs become calls of runtime routines, and the names of those routines.
#include <cstdio>
#include "machines/65816/machine.h"

using namespace m65816;

namespace {

// The longest names built here, such as __uint64toflt32 and __divuint16snes, have 15 characters,
// which with the terminating NUL fill the buffer exactly. A longer name would be cut off by
// snprintf without any error, so a new format must be checked against this size.
constexpr int NAME_BUFFER = 16;
char routine_name[NAME_BUFFER];  // overwritten by every call

// Comparisons and conversions have no entry and give nullptr; their routine names are formed
// elsewhere, without this table.
const char *operation_name(int code) {
  switch (code) {
    case IC_OR: return "or";
    case IC_EOR: return "eor";
    case IC_AND: return "and";
    case IC_LSL: return "lsl";
    case IC_LSR: return "lsr";
    case IC_ADD: return "add";
    case IC_SUB: return "sub";
    case IC_MUL: return "mul";
    case IC_DIV: return "div";
    case IC_MOD: return "mod";
    case IC_NOT: return "not";
    case IC_NEG: return "neg";
    default: return nullptr;
  }
}

// Reads sizetab, so the answer is right only once target_init has set up the sizes; with ieee a
// double counts 64 bits instead of 32.
long bits_of(int code) { return static_cast<long>(sizetab[code] * 8); }

// The format must hold exactly two %s, operation first and suffix second: "__%sint16%s" with "div"
// and "snes" gives __divint16snes. Callers without a variant pass an empty suffix.
const char *named(const char *format, const char *op, const char *suffix) {
  std::snprintf(routine_name, NAME_BUFFER, format, op, suffix);
  return routine_name;
}

const char *snes() { return tgt.snes_muldiv ? "snes" : ""; }

// mul, div, mod of short and int.
const char *word_routine(int code, int typf) {
  const char *op = operation_name(code);
  // The low 16 bits of a product are the same for signed and unsigned operands, so one routine
  // serves both.
  if (code == IC_MUL) return named("__%sint16%s", op, snes());
  bool unsigned_int = code_of(typf) == T_INT && is_unsigned(typf);
  return named(unsigned_int ? "__%suint16%s" : "__%sint16%s", op, snes());
}

// mul, div, mod of long; only the multiplication has a "snes" variant.
const char *long_routine(int code, int typf) {
  const char *op = operation_name(code);
  if (code == IC_MUL) return named("__%sint32%s", op, snes());
  return named(is_unsigned(typf) ? "__%suint32%s" : "__%sint32%s", op, "");
}

const char *llong_routine(int code, int typf) {
  // Must come before the name lookup, which has no entry for comparisons and would make this
  // return nullptr.
  if (code == IC_COMPARE) return is_unsigned(typf) ? "__cmpuint64" : "__cmpsint64";
  const char *op = operation_name(code);
  if (!op) return nullptr;
  // Signedness shows in the name of these four operations only: an unsigned right shift calls
  // __lsruint64 and a signed one __lsrint64, while both additions call __addint64.
  bool unsigned_form = is_unsigned(typf) &&
                       (code == IC_MUL || code == IC_DIV || code == IC_MOD || code == IC_LSR);
  return named(unsigned_form ? "__%suint64%s" : "__%sint64%s", op, "");
}

const char *float_routine(int code) {
  if (tgt.ieee) return nullptr;  // the load/operate/store interface is used instead
  switch (code) {
    case IC_ADD: case IC_SUB: case IC_MUL: case IC_DIV:
      return named("__%sflt32%s", operation_name(code), "");
    case IC_NEG: return tgt.msfp4 ? nullptr : "__negflt32";
    case IC_COMPARE: return "__cmpsflt32";
    default: return nullptr;
  }
}

char sign_letter(int typf) { return is_unsigned(typf) ? 'u' : 's'; }

// The target type comes first. Signedness is taken from the integer side, so unsigned int to a
// 4-byte float gives __uint16toflt32 and the reverse __flt32touint16.
const char *convert_routine(int to_typf, int from_typf) {
  int to = code_of(to_typf), from = code_of(from_typf);
  if (is_integer(from) && is_floating(to)) {
    std::snprintf(routine_name, NAME_BUFFER, "__%cint%ldtoflt%d", sign_letter(from_typf),
                  bits_of(from), static_cast<int>(bits_of(to)));
    return routine_name;
  }
  if (is_floating(from) && is_integer(to)) {
    std::snprintf(routine_name, NAME_BUFFER, "__flt%dto%cint%ld", static_cast<int>(bits_of(from)),
                  sign_letter(to_typf), bits_of(to));
    return routine_name;
  }
  // Floating types of equal size need no routine, which without ieee covers every pair, since all
  // three are 4 bytes.
  if (is_floating(from) && is_floating(to) && sizetab[from] != sizetab[to])
    return sizetab[to] < sizetab[from] ? "__flt64toflt32" : "__flt32toflt64";
  return nullptr;
}

bool is_muldivmod(int code) { return code == IC_MUL || code == IC_DIV || code == IC_MOD; }

}  // namespace

// For IC_CONVERT typf is the target type and typf2 the source; otherwise typf2 is ignored. The
// result may point into routine_name, so it must be used or copied before the next call. nullptr
// means that no routine is named for the operation.
const char *library_routine(int code, int typf, int typf2) {
  if (code == IC_CONVERT) return convert_routine(typf, typf2);
  int type = code_of(typf);
  if (type == T_SHORT || type == T_INT) return is_muldivmod(code) ? word_routine(code, typf) : nullptr;
  if (type == T_LONG) return is_muldivmod(code) ? long_routine(code, typf) : nullptr;
  if (type == T_LLONG) return llong_routine(code, typf);
  if (is_floating(type)) return float_routine(code);
  return nullptr;  // char and pointer operations are generated in line
}
