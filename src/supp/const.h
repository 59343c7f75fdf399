// Constant records in the target's representation, the host-side mirrors the
// target's load_constant() fills and store_constant() reads, and the
// target-independent routines built on them.
#pragma once
#include <cstdint>
#include <cstdio>

// One compile-time value in the representation of its target type.  The field
// for a type word is the one whose width the target fixes (16-bit int, 32-bit
// long, 64-bit long long and widest integer; float is a host float with the
// target's ieee option and a host double without it).
struct const_record {
  union {
    uint8_t bytes[8];    // first: `{}` clears all eight bytes
    int8_t vchar;
    uint8_t vuchar;
    int16_t vshort;
    uint16_t vushort;
    int16_t vint;
    uint16_t vuint;
    int32_t vlong;
    uint32_t vulong;
    int64_t vllong;
    uint64_t vullong;
    int64_t vmax;        // widest integer; also operand offsets and IC byte counts
    uint64_t vumax;
    float vfloat;        // float with ieee
    double vdouble;      // float without ieee, double, long double
    uint16_t vnpointer;  // near pointer
    uint32_t vfpointer;  // far and huge pointers
  };
};
static_assert(sizeof(const_record) == 8, "constant record is 8 bytes");

// The host-side mirrors: one value in every host width.
struct const_mirrors {
  int64_t vmax;          // signed 64-bit
  uint64_t vumax;        // unsigned 64-bit
  double vldouble;       // as double (also long double)
  double vdouble;
  float vfloat;
  int8_t vchar;
  uint8_t vuchar;
  int16_t vshort;
  uint16_t vushort;
  int16_t vint;
  uint16_t vuint;
  int32_t vlong;
  uint32_t vulong;
  int64_t vllong;
  uint64_t vullong;
  // Which integer the mirrors were set from (so that a floating type can take
  // it exactly rather than through the rounded double): 0 none (a floating
  // value), 1 signed (vmax), 2 unsigned (vumax).
  int integral;
};
extern const_mirrors mirrors;

// Fill every mirror from one value (integer widths truncate, the floating
// mirrors take the converted value), so that store_constant can write any type.
void set_mirrors_signed(int64_t v);
void set_mirrors_unsigned(uint64_t v);
void set_mirrors_double(double d);

// Record holding the integer v in the type word typf.
const_record make_int_constant(int64_t v, int typf);

// k + 1 when v is 2 to the power k (k from 0 to the bit width of long), else 0.
int pow2(uint64_t v);

// Byte n (0 least significant) of an integer constant of type code 1..5.
// Returns false when the type is no integer type or n is not below its size;
// a negative n is an internal error.
bool constant_byte(int typf, const const_record *c, int64_t n, uint8_t *out);

struct type_desc;
struct InitEntry;
// Byte at `offset` of an object of type t initialized by list; false when it
// cannot be computed at compile time.
bool initializer_byte(const type_desc *t, const InitEntry *list, int64_t offset, uint8_t *out);
// Little-endian value of `count` bytes at `offset`; *ok tells whether every
// byte could be read (the value is 0 otherwise).
uint64_t initializer_value(const type_desc *t, const InitEntry *list, int64_t offset, int count, bool *ok);

// Decimal printing, digit by digit, without the host's number formatting.
void print_unsigned_decimal(FILE *f, uint64_t v);
void print_signed_decimal(FILE *f, int64_t v);
// (The forms through the output ring are in supp/output.h.)

// The text that stands for a floating constant in dumps and in the ring.
constexpr const char *FP_CONSTANT_TEXT = "fp-constant";
void print_fp_constant(FILE *f);
