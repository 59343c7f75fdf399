// Data and section output of the 65816 code generator: object names, section
// lines, the operand field of an address, and the floating-point constant
// pool.  The target interface (machines/target.h) declares the entries the
// generic compiler calls (emit_object_head, emit_data_item, emit_space,
// target_finish); this header holds what the code generator shares between
// its own files (function prologue, operand printing).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include "machines/target.h"

namespace m65816 {

// Variable flag: the object's section must be kept by the linker ("needs"
// instead of "global" for an external object).
constexpr uint64_t V_NEEDS = 0x200000;

// ---- names and sections -----------------------------------------------------------
// "l" and the label number for a static object or function, "_" and the name
// for an external one.
void emit_object_name(FILE *f, const var_desc *v);

// The assembler spelling of a C identifier (without the "_"): a universal
// character name becomes ".u" and 4 lower-case hex digits of the character
// (".U" and 8 digits beyond the 16-bit range), whichever way it was written;
// any other character that symbols cannot hold becomes ".x" and 2 hex digits.
// An ordinary identifier has no "." and is written unchanged.
std::string assembler_name(const char *identifier);

// The section line of an object or function: its own section, named after
// its kind, distance, name and label, unless __zpage or a "section(" attribute
// chooses one.
void emit_section_line(FILE *f, const var_desc *v);

// ---- data items -------------------------------------------------------------------
// One item holding the address of `object` plus `offset`, in type word typf.
void emit_address_item(FILE *f, int typf, const var_desc *object, int64_t offset);

// Keeps the library function `name` in the program (a reference that no
// code of this unit makes itself).
void emit_library_reference(FILE *f, const char *name);

// The operand field of the address of a static or external object plus
// `offset`: ">" when the object is not near (left out inside bank
// expressions such as "#^(...)"), the offset and "+" when it is not 0, then
// the object's name, e.g. ">4+_x" or "l12".
void emit_address_field(FILE *f, const var_desc *object, int64_t offset, bool in_bank_expression = false);

// The 16-bit words of `size` bytes stored little-endian (size even), each as
// "0x%02x%02x" with its high byte first, separated by ",": the bytes
// 00 00 80 3f give 0x0000,0x3f80.
void emit_hex_words(FILE *f, const unsigned char *bytes, int size);

// ---- floating-point constant pool -------------------------------------------------
// Label of the pool entry for the constant c of type word typf, made with the
// next label number when no entry of the same type and value exists.
// Long double is kept as double.
int pool_constant_label(int typf, const const_record *c);

// Writes the pool (newest entry first) under "section rodata" when it is
// not empty, and empties it.  Nothing is written without an output.
void write_constant_pool(FILE *f);

// Forgets every entry without writing it.
void clear_constant_pool();
int pool_entry_count();

// Where new pool labels come from: the unit's common label counter (set by
// connect_target_stages; tests install their own).
extern int (*pool_label_source)();

}  // namespace m65816
