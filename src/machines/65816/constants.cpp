// Reading and writing constant records in the target's representation
// through the host-side mirrors, and printing them for IC dumps.
#include <cstdio>
#include <cstring>
#include "machines/65816/float_format.h"
#include "machines/65816/machine.h"
#include "main/diag.h"
#include "supp/const.h"
#include "supp/float_round.h"

using namespace m65816;

namespace {

// The mirrors' value in the floating type's format: an integer is rounded from
// its exact value, a floating value from the double.
double floating_mirror(int typf) {
  // Negation is done in unsigned arithmetic, so the most negative integer has a magnitude too. For
  // -3 the unsigned mirror wraps around, and subtracting it from 0 gives 3, which is rounded with
  // the negative flag set.
  if (mirrors.integral == 1)
    return round_integer_to_shape(mirrors.vmax < 0 ? 0 - mirrors.vumax : mirrors.vumax, mirrors.vmax < 0,
                                  target_float_shape(typf));
  if (mirrors.integral == 2) return round_integer_to_shape(mirrors.vumax, false, target_float_shape(typf));
  return target_float_rounded(mirrors.vdouble, typf);
}

}  // namespace

// Picks the record's field by type code and signedness and leaves its value in the shared mirrors.
// The next load overwrites them, so a caller must read the mirrors before loading another
// constant.
void load_constant(const const_record *c, int typf) {
  bool u = is_unsigned(typf);
  switch (code_of(typf)) {
    case T_CHAR: u ? set_mirrors_unsigned(c->vuchar) : set_mirrors_signed(c->vchar); return;
    case T_SHORT: u ? set_mirrors_unsigned(c->vushort) : set_mirrors_signed(c->vshort); return;
    case T_INT: case T_ENUM:
      u ? set_mirrors_unsigned(c->vuint) : set_mirrors_signed(c->vint);
      return;
    case T_LONG: u ? set_mirrors_unsigned(c->vulong) : set_mirrors_signed(c->vlong); return;
    case T_LLONG: u ? set_mirrors_unsigned(c->vullong) : set_mirrors_signed(c->vllong); return;
    case T_MAXINT: u ? set_mirrors_unsigned(c->vumax) : set_mirrors_signed(c->vmax); return;
    // Without IEEE formats a float is kept in the double field; store_constant makes the same
    // choice, and the two must agree.
    case T_FLOAT: set_mirrors_double(tgt.ieee ? c->vfloat : c->vdouble); return;
    case T_DOUBLE: case T_LDOUBLE: set_mirrors_double(c->vdouble); return;
    case T_NPOINTER: set_mirrors_unsigned(c->vnpointer); return;
    case T_FPOINTER3: case T_HPOINTER3: case T_FPOINTER4: case T_HPOINTER4:
      set_mirrors_unsigned(c->vfpointer);
      return;
    default: ierror(0);
  }
}

// The inverse of load_constant: the value comes from the mirrors, which must be set before the
// call.
void store_constant(const_record *c, int typf) {
  bool u = is_unsigned(typf);
  // Clears the whole record first, so bytes outside the field chosen below are zero and not left
  // over from an earlier value.
  std::memset(c, 0, sizeof *c);
  switch (code_of(typf)) {
    // The casts to void give both arms of the conditional one type, although the fields assigned
    // differ in type.
    case T_CHAR: u ? void(c->vuchar = mirrors.vuchar) : void(c->vchar = mirrors.vchar); return;
    case T_SHORT: u ? void(c->vushort = mirrors.vushort) : void(c->vshort = mirrors.vshort); return;
    case T_INT: case T_ENUM:
      u ? void(c->vuint = mirrors.vuint) : void(c->vint = mirrors.vint);
      return;
    case T_LONG: u ? void(c->vulong = mirrors.vulong) : void(c->vlong = mirrors.vlong); return;
    case T_LLONG: u ? void(c->vullong = mirrors.vullong) : void(c->vllong = mirrors.vllong); return;
    case T_MAXINT: u ? void(c->vumax = mirrors.vumax) : void(c->vmax = mirrors.vmax); return;
    case T_FLOAT:
      // The value is already rounded to the target's float format here, before it is narrowed to
      // the host's float.
      tgt.ieee ? void(c->vfloat = static_cast<float>(floating_mirror(typf))) : void(c->vdouble = floating_mirror(typf));
      return;
    case T_DOUBLE: case T_LDOUBLE: c->vdouble = floating_mirror(typf); return;
    // Near pointers take the unsigned int mirror, the wider kinds below the unsigned long one;
    // type_letters marks them UI and UL to match.
    case T_NPOINTER: c->vnpointer = mirrors.vuint; return;
    case T_FPOINTER3: case T_HPOINTER3: case T_FPOINTER4: case T_HPOINTER4:
      c->vfpointer = mirrors.vulong;
      return;
    default: ierror(0);
  }
}

namespace {

// Letters that mark the type of a constant in IC dumps.
const char *type_letters(int typf) {
  bool u = is_unsigned(typf);
  switch (code_of(typf)) {
    case T_CHAR: return u ? "UC" : "C";
    case T_SHORT: return u ? "US" : "S";
    case T_INT: case T_ENUM: return u ? "UI" : "I";
    case T_LONG: return u ? "UL" : "L";
    case T_LLONG: case T_MAXINT: return u ? "ULL" : "LL";
    case T_FLOAT: return "F";
    case T_DOUBLE: return "D";
    case T_LDOUBLE: return "LD";
    case T_NPOINTER: return "UI";
    case T_FPOINTER3: case T_HPOINTER3: case T_FPOINTER4: case T_HPOINTER4: return "UL";
    default: return nullptr;
  }
}

}  // namespace

void print_constant(FILE *f, const const_record *c, int typf) {
  const char *letters = type_letters(typf);
  // Checked before the stream, so an unknown type is an internal error even when there is no
  // output.
  if (!letters) ierror(0);
  if (!f) return;
  std::fputs(letters, f);
  int code = code_of(typf);
  if (is_floating(code)) {
    print_fp_constant(f);
    return;
  }
  load_constant(c, typf);
  // Pointers print as unsigned whatever is_unsigned says of them. The digits follow the letters
  // directly: an int of 5 gives I5.
  if (is_unsigned(typf) || is_pointer(code))
    print_unsigned_decimal(f, mirrors.vumax);
  else
    print_signed_decimal(f, mirrors.vmax);
}
