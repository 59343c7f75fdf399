// Target-independent constant routines: mirrors, powers of two, bytes of
// constants and of constant initializers, decimal printing.
#include "supp/const.h"

#include <cmath>

#include "machines/target.h"
#include "main/diag.h"
#include "supp/initlist.h"
#include "supp/output.h"
#include "supp/types.h"

// Moves constants between host values and target types, and reads single bytes out of constants
// and initializers. The shared mirrors are the meeting point: they are filled before
// store_constant writes a record, and load_constant refills them before a byte is picked, so
// earlier values do not survive. Initializer queries descend by type from object_byte through
// arrays, structs and unions to constant_byte, and return false for what cannot be computed at
// compile time.
const_mirrors mirrors;

namespace {

// Each mirror keeps just the low bits of its width: 0x12345 gives vushort 0x2345 and vuchar 0x45.
void set_narrow_mirrors(uint64_t u) {
  mirrors.vchar = static_cast<int8_t>(u);
  mirrors.vuchar = static_cast<uint8_t>(u);
  mirrors.vshort = static_cast<int16_t>(u);
  mirrors.vushort = static_cast<uint16_t>(u);
  mirrors.vint = static_cast<int16_t>(u);
  mirrors.vuint = static_cast<uint16_t>(u);
  mirrors.vlong = static_cast<int32_t>(u);
  mirrors.vulong = static_cast<uint32_t>(u);
  mirrors.vllong = static_cast<int64_t>(u);
  mirrors.vullong = u;
}

// Host conversions of a double that stay defined for every value.
int64_t double_to_signed(double d) {
  if (std::isnan(d)) return 0;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  // INT64_MAX has no exact double, so the test is against 2^63, from which on the cast would be
  // undefined.
  if (d >= 9223372036854775808.0) return INT64_MAX;
  return static_cast<int64_t>(d);
}
uint64_t double_to_unsigned(double d) {
  if (std::isnan(d)) return 0;
  // Negative values wrap modulo 2^64 by way of the signed conversion, so -1.0 gives all ones;
  // casting it directly would be undefined.
  if (d < 0) return static_cast<uint64_t>(double_to_signed(d));
  if (d >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<uint64_t>(d);
}

int64_t bit_width_of_long() { return char_bit * sizetab[T_LONG]; }

uint64_t low_bits_mask(int64_t bits) { return bits >= 64 ? ~0ull : ((1ull << bits) - 1); }

}  // namespace

void set_mirrors_signed(int64_t v) {
  set_narrow_mirrors(static_cast<uint64_t>(v));
  mirrors.vmax = v;
  mirrors.vumax = static_cast<uint64_t>(v);
  mirrors.vldouble = mirrors.vdouble = static_cast<double>(v);
  mirrors.vfloat = static_cast<float>(v);
  mirrors.integral = 1;
}

void set_mirrors_unsigned(uint64_t v) {
  set_narrow_mirrors(v);
  mirrors.vmax = static_cast<int64_t>(v);
  mirrors.vumax = v;
  mirrors.vldouble = mirrors.vdouble = static_cast<double>(v);
  mirrors.vfloat = static_cast<float>(v);
  mirrors.integral = 2;
}

void set_mirrors_double(double d) {
  uint64_t u = d < 0 ? static_cast<uint64_t>(double_to_signed(d)) : double_to_unsigned(d);
  set_narrow_mirrors(u);
  mirrors.vmax = double_to_signed(d);
  mirrors.vumax = double_to_unsigned(d);
  mirrors.vldouble = mirrors.vdouble = d;
  mirrors.vfloat = static_cast<float>(d);
  mirrors.integral = 0;
}

const_record make_int_constant(int64_t v, int typf) {
  const_record c{};
  set_mirrors_signed(v);
  store_constant(&c, typf);
  return c;
}

int pow2(uint64_t v) {
  int64_t limit = bit_width_of_long();
  // k < 64 keeps the shift defined whatever the width of long. For v = 8 the match is k = 3 and
  // the result 4; 0 matches nothing and returns 0.
  for (int64_t k = 0; k <= limit && k < 64; ++k)
    if (v == (1ull << k)) return static_cast<int>(k + 1);
  return 0;
}

bool constant_byte(int typf, const const_record *c, int64_t n, uint8_t *out) {
  int code = type_code_of(typf);
  if (n < 0) ierror(0);
  if (!is_integer_code(code) || n >= sizetab[code]) return false;
  // This overwrites the mirrors, so a caller must not expect its own values there afterwards. With
  // 8-bit chars, byte 1 of 0x1234 is 0x1234 >> 8 = 0x12.
  load_constant(c, typf);
  int64_t shift = n * char_bit;
  uint64_t v = shift >= 64 ? 0 : mirrors.vumax >> shift;
  *out = static_cast<uint8_t>(v & low_bits_mask(char_bit));
  return true;
}

// ---- bytes of constant initializers ----------------------------------------------

namespace {

// Finds the entry with index idx.  Fails (returns false) when the list holds
// an entry computed at run time or given by a whole expression.
bool find_entry(const InitEntry *list, int64_t idx, const InitEntry **found) {
  *found = nullptr;
  // The walk goes on after a match because a negative idx anywhere makes the list unusable. The
  // first of several entries with the same index wins, and true with a null *found means the
  // element was left out, which callers read as zero.
  for (const InitEntry *e = list; e; e = e->next) {
    if (e->idx < 0) return false;
    if (e->idx == idx && !*found) *found = e;
  }
  return true;
}

bool entry_byte(const type_desc *t, const InitEntry *e, int64_t offset, uint8_t *out);

bool array_byte(const type_desc *t, const InitEntry *list, int64_t offset, uint8_t *out) {
  int64_t esize = type_size(t->next);
  if (esize <= 0) return false;
  const InitEntry *e;
  // With 4-byte elements, offset 10 is byte 2 of element 2.
  if (!find_entry(list, offset / esize, &e)) return false;
  if (!e) {
    *out = 0;
    return true;
  }
  return entry_byte(t->next, e, offset % esize, out);
}

// Value of a bit-field unit assembled from its members' constants.
bool bitfield_unit_value(const struct_desc *sd, const member_unit &u, const InitEntry *list, uint64_t *value) {
  *value = 0;
  for (int j = u.first; j <= u.last; ++j) {
    const struct_member &m = sd->members[j];
    const InitEntry *e;
    if (!find_entry(list, j, &e)) return false;
    if (!e) continue;
    if (e->tree || e->other || !is_integer_code(type_code_of(m.type->flags))) return false;
    // The mask below keeps the sign bits of a negative member out of its neighbours: -1 in 3 bits
    // contributes 7. A 3-bit 5 at offset 0 and a 4-bit 2 at offset 3 give 5 | 16 = 21.
    load_constant(&e->val, m.type->flags);
    int offset = m.bit_offset < 0 ? 0 : m.bit_offset;
    if (offset >= 64) continue;
    *value |= (mirrors.vumax & low_bits_mask(m.bit_width)) << offset;
  }
  return true;
}

bool struct_byte(const type_desc *t, const InitEntry *list, int64_t offset, uint8_t *out) {
  const struct_desc *sd = t->exact;
  if (!sd) return false;
  unit_cursor c = first_unit(sd);
  member_unit u;
  while (next_unit(&c, &u)) {
    if (offset < u.offset || offset >= u.offset + u.size) continue;
    int64_t inner = offset - u.offset;
    // A negative bit_offset marks an ordinary member, read through its own entry; a bit-field unit
    // is assembled whole and the wanted byte shifted out.
    if (sd->members[u.first].bit_offset < 0) {
      const InitEntry *e;
      if (!find_entry(list, u.first, &e)) return false;
      if (!e) break;
      return entry_byte(sd->members[u.first].type, e, inner, out);
    }
    uint64_t value;
    if (!bitfield_unit_value(sd, u, list, &value)) return false;
    int64_t shift = inner * char_bit;
    *out = static_cast<uint8_t>((shift >= 64 ? 0 : value >> shift) & low_bits_mask(char_bit));
    return true;
  }
  *out = 0;  // padding, or a member the list leaves out
  return true;
}

bool union_byte(const type_desc *t, const InitEntry *list, int64_t offset, uint8_t *out) {
  const struct_desc *sd = t->exact;
  if (!list) {
    *out = 0;
    return true;
  }
  // Only the first entry counts: its idx selects the member, and bytes past that member's size are
  // zero.
  if (!sd || list->idx < 0 || list->idx >= sd->count) return false;
  const type_desc *mt = sd->members[list->idx].type;
  if (offset >= type_size(mt)) {
    *out = 0;
    return true;
  }
  return entry_byte(mt, list, offset, out);
}

bool object_byte(const type_desc *t, const InitEntry *list, int64_t offset, uint8_t *out) {
  if (!t || offset < 0 || offset >= type_size(t)) return false;
  switch (type_code_of(t->flags)) {
    case T_ARRAY: return array_byte(t, list, offset, out);
    case T_STRUCT: return struct_byte(t, list, offset, out);
    case T_UNION: return union_byte(t, list, offset, out);
    default:
      if (!list) {
        *out = 0;
        return true;
      }
      return entry_byte(t, list, offset, out);
  }
}

// Byte of one entry that initializes an object of type t.
bool entry_byte(const type_desc *t, const InitEntry *e, int64_t offset, uint8_t *out) {
  if (e->idx < 0 || e->tree) return false;
  int code = type_code_of(t->flags);
  // An aggregate takes its bytes from the nested list in other, while a scalar that has a nested
  // list is refused.
  if (code == T_ARRAY || code == T_STRUCT || code == T_UNION) return object_byte(t, e->other, offset, out);
  if (e->other) return false;
  return constant_byte(t->flags, &e->val, offset, out);
}

}  // namespace

bool initializer_byte(const type_desc *t, const InitEntry *list, int64_t offset, uint8_t *out) {
  return object_byte(t, list, offset, out);
}

uint64_t initializer_value(const type_desc *t, const InitEntry *list, int64_t offset, int count, bool *ok) {
  uint64_t result = 0;
  // Runs from the highest offset down so that the lowest byte ends up least significant: with
  // 8-bit chars, bytes 0x34, 0x12 give (0x12 << 8) + 0x34 = 0x1234.
  for (int64_t i = offset + count - 1; i >= offset; --i) {
    uint8_t b;
    if (!initializer_byte(t, list, i, &b)) {
      *ok = false;
      return 0;
    }
    result = (char_bit >= 64 ? 0 : result << char_bit) + b;
  }
  *ok = true;
  return result;
}

// ---- decimal printing ---------------------------------------------------------

namespace {

// Digits of v, most significant first.
int decimal_digits(uint64_t v, char digits[20]) {
  // Digits are stored lowest first, so 120 becomes '0', '2', '1' and the printers walk the array
  // backwards. The do-while gives 0 its one digit, and the largest 64-bit value fills all 20
  // places.
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  return n;
}

// Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 2^63 does not fit
// int64_t.
uint64_t magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

}  // namespace

void print_unsigned_decimal(FILE *f, uint64_t v) {
  char d[20];
  for (int i = decimal_digits(v, d); i-- > 0;) std::fprintf(f, "%c", d[i]);
}

void print_signed_decimal(FILE *f, int64_t v) {
  if (v < 0) std::fprintf(f, "-");
  print_unsigned_decimal(f, magnitude(v));
}

void emit_unsigned_decimal(FILE *f, uint64_t v) {
  char d[20];
  for (int i = decimal_digits(v, d); i-- > 0;) emit(f, "%c", d[i]);
}

void emit_signed_decimal(FILE *f, int64_t v) {
  if (v < 0) emit(f, "-");
  emit_unsigned_decimal(f, magnitude(v));
}

void print_fp_constant(FILE *f) { std::fprintf(f, "%s", FP_CONSTANT_TEXT); }
