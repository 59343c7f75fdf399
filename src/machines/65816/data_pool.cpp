// The floating-point constant pool: constants that instructions read from
// memory, each written once per translation unit under its own label.
#include <cstring>
#include <vector>
#include "machines/65816/data.h"
#include "machines/65816/float_format.h"
#include "machines/65816/machine.h"
#include "main/diag.h"
#include "supp/const.h"
#include "supp/output.h"

using namespace m65816;

namespace {

struct pool_entry {
  int label;
  int code;       // type code; long double is kept as double
  double fvalue;  // floating entries
  int64_t ivalue; // integer and pointer entries
};

// Entries in the order they were made; the newest is written first.
struct constant_pool {
  std::vector<pool_entry> entries;
};
constant_pool pool;

int pool_code(int typf) {
  int code = code_of(typf);
  return code == T_LDOUBLE ? T_DOUBLE : code;
}

pool_entry read_entry(int typf, const const_record *c) {
  pool_entry e{0, pool_code(typf), 0.0, 0};
  load_constant(c, typf);
  if (is_floating(e.code)) e.fvalue = mirrors.vdouble;
  else e.ivalue = mirrors.vmax;
  return e;
}

// Floats are compared as floats, doubles as doubles, bit for bit, so that
// 0.0 and -0.0 stay apart; integers by value.
template <typename T>
bool same_bits(double a, double b) {
  T x = static_cast<T>(a), y = static_cast<T>(b);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

bool same_value(const pool_entry &a, const pool_entry &b) {
  if (a.code != b.code) return false;
  if (a.code == T_FLOAT) return same_bits<float>(a.fvalue, b.fvalue);
  if (a.code == T_DOUBLE) return same_bits<double>(a.fvalue, b.fvalue);
  return a.ivalue == b.ivalue;
}

// The entry's bytes in target memory order; returns their count (even).
int entry_bytes(const pool_entry &e, unsigned char bytes[8]) {
  if (is_floating(e.code)) return encode_target_float(e.fvalue, e.code, bytes);
  int size = static_cast<int>(sizetab[e.code]);
  if (size < 1 || size > 8) ierror(0);
  std::memset(bytes, 0, 8);
  for (int i = 0; i < size; i++) bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(e.ivalue) >> (8 * i));
  return (size + 1) & ~1;
}

void emit_decimal_words(FILE *f, const unsigned char *bytes, int size) {
  for (int i = 0; i + 1 < size; i += 2) {
    if (i) emit(f, ",");
    emit_unsigned_decimal(f, bytes[i] | (bytes[i + 1] << 8));
  }
}

void emit_entry(FILE *f, const pool_entry &e) {
  unsigned char bytes[8];
  int size = entry_bytes(e, bytes);
  emit(f, "l%d:\n\tword\t", e.label);
  if (tgt.ieee) emit_hex_words(f, bytes, size);
  else emit_decimal_words(f, bytes, size);
  emit(f, "\n");
}

}  // namespace

namespace m65816 {

int (*pool_label_source)() = nullptr;

int pool_constant_label(int typf, const const_record *c) {
  if (!c) ierror(0);
  pool_entry wanted = read_entry(typf, c);
  for (const pool_entry &e : pool.entries)
    if (same_value(e, wanted)) return e.label;
  if (!pool_label_source) ierror(0);
  wanted.label = pool_label_source();
  pool.entries.push_back(wanted);
  return wanted.label;
}

void write_constant_pool(FILE *f) {
  if (f && !pool.entries.empty()) {
    emit(f, "\tsection\trodata\n");
    for (auto e = pool.entries.rbegin(); e != pool.entries.rend(); ++e) emit_entry(f, *e);
  }
  clear_constant_pool();
}

void clear_constant_pool() { pool.entries.clear(); }
int pool_entry_count() { return static_cast<int>(pool.entries.size()); }

}  // namespace m65816
