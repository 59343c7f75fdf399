// Type descriptors, member lists and variable records shared by every stage,
// with the size, alignment, layout, printing and copying operations on them.
#pragma once
#include <cstdint>
#include <cstdio>

struct function_info;  // pragmas and function attributes (src/main)
struct InitEntry;      // initializer lists (supp/initlist.h)
struct struct_desc;
struct var_desc;

// ---- type codes (low 8 bits of a type word) ------------------------------------
enum type_code : int {
  T_STRANGE = 0, T_CHAR = 1, T_SHORT = 2, T_INT = 3, T_LONG = 4, T_LLONG = 5,
  T_FLOAT = 6, T_DOUBLE = 7, T_LDOUBLE = 8, T_VOID = 9,
  T_NPOINTER = 10, T_FPOINTER3 = 11, T_HPOINTER3 = 12, T_FPOINTER4 = 13, T_HPOINTER4 = 14,
  T_ARRAY = 15, T_STRUCT = 16, T_UNION = 17, T_ENUM = 18, T_FUNCTION = 19,
  T_BOOLVEC = 20,  // element type of boolean vectors
  T_MAXINT = 21,   // widest integer: sizes, offsets, constant folding
};
constexpr int NTYPES = 22;       // codes with size and alignment table entries
constexpr int TYPE_MASK = 0xff;  // type code inside a type word

// Vector codes: base + n - 1 for n elements (n in 2, 3, 4, 8, 16).
constexpr int VECTOR_FIRST = 22, VECTOR_LAST = 117;
constexpr int VEC_BOOL_BASE = 22, VEC_CHAR_BASE = 38, VEC_SHORT_BASE = 54,
              VEC_INT_BASE = 70, VEC_LONG_BASE = 86, VEC_FLOAT_BASE = 102;

// ---- qualifier and attribute bits of a type word --------------------------------
// (Plain constants, so that type codes and qualifiers combine without casts.)
constexpr int Q_UNSIGNED = 0x100;
constexpr int Q_CONST = 0x200;
constexpr int Q_VOLATILE = 0x400;
constexpr int Q_RESTRICT = 0x800;      // C99 mode only
constexpr int Q_STRINGCONST = 0x2000;  // type of a string literal
constexpr int Q_BOOL = 0x4000;         // _Bool: char with Q_UNSIGNED and this bit
constexpr int Q_SIGNED = 0x8000;       // written with the keyword `signed`
constexpr int Q_PVOLATILE = 0x10000;   // pointer to volatile (dereferenced operands)

inline int type_code_of(int typf) { return typf & TYPE_MASK; }
inline bool is_integer_code(int c) { return c >= T_CHAR && c <= T_LLONG; }
inline bool is_float_code(int c) { return c >= T_FLOAT && c <= T_LDOUBLE; }
inline bool is_pointer_code(int c) { return c >= T_NPOINTER && c <= T_HPOINTER4; }
inline bool is_arith_code(int c) { return c >= T_CHAR && c <= T_LDOUBLE; }
inline bool is_scalar_code(int c) { return c >= T_CHAR && c <= T_HPOINTER4; }
inline bool is_struct_or_union_code(int c) { return c == T_STRUCT || c == T_UNION; }
inline bool is_vector_code(int c) { return c >= VECTOR_FIRST && c <= VECTOR_LAST; }

// ---- records ---------------------------------------------------------------
// One type constructor; chains run from the outermost constructor inwards.
struct type_desc {
  int flags;             // type code | qualifier bits
  type_desc *next;       // pointed-to, element or return type
  struct_desc *exact;    // members of a struct/union, parameters of a function (shared)
  int64_t size;          // element count of an array (0: incomplete)
  var_desc *dsize;       // run-time element count of a variable-length array level
  char *attr;            // __attr text, owned
  int reg;               // __reg register (0: none)
};

// One member of a struct or union, or one parameter of a function type.
struct struct_member {
  char *identifier;      // "" for an anonymous member
  type_desc *type;
  int64_t align;         // alignment of the member
  int bit_offset;        // bit offset in its storage unit; -1: not a bit-field
  int bit_width;         // bit-field width in bits
  int reg;               // register that passes a parameter (0: stack)
};

struct struct_desc {
  int count;             // number of members
  struct_member *members; // `count` members in declaration order
  void *unit;            // translation unit that declared it
  struct_desc *next;     // link in its block's list
};

enum storage_class : int {
  SC_STRANGE = 0, SC_AUTO = 1, SC_REGISTER = 2, SC_STATIC = 3, SC_EXTERN = 4, SC_TYPEDEF = 5,
};

// Variable flag bits shared by several stages (other bits belong to their stage).
enum var_flag : uint64_t {
  V_USED = 0x1,               // read somewhere
  V_ASSIGNED = 0x2,           // written somewhere
  V_DEFINED = 0x4,            // function with a body, object with a definition
  V_ADDRESS_TAKEN = 0x8,
  V_GENERATED = 0x10,         // prepared (cross-module) or code generated
  V_FLOAT_AS_DOUBLE = 0x20,   // old-style float parameter that arrives as double
  V_TENTATIVE = 0x40,
  V_PRINTFLIKE = 0x200,
  V_SCANFLIKE = 0x400,
  V_OTHER_TYPE_ACCESS = 0x800,    // accessed directly with another type
  V_OTHER_TYPE_DREF = 0x1000,     // dereferenced with another target type
  V_REG_PARAMETER = 0x2000,       // parameter arriving in register |reg|
  V_OLD_STYLE_PARAMETERS = 0x4000, // function defined with a non-empty identifier list
  V_EARLIER_UNIT = 0x8000,        // declared in an earlier translation unit
  V_USED_OBJECT = 0x10000,        // reached by the used-objects marking
  V_INLINE = 0x40000,             // inline definition
  V_INLINE_EXTERN = 0x80000,      // inline with an external definition as well
  V_LIBRARY = 0x100000,           // library function declared by the compiler
};

// One named object: variable, function, typedef or compiler temporary.
struct var_desc {
  int storage_class;     // storage_class values
  int reg;               // allocated register (0: none); printed by absolute value
  int priority;          // register priority of a `register` variable
  uint64_t flags;        // var_flag bits
  char *identifier;      // interned name
  int nesting;           // block nesting level (0: file scope)
  int index;             // variable numbering index (-1: none)
  int generation;        // numbering run that set index
  int64_t offset;        // stack offset (auto/register) or label number (static)
  int line;
  const char *file;      // shared, not owned
  type_desc *vtyp;
  InitEntry *clist;      // initializer
  var_desc *next;
  function_info *fi;     // functions only
  var_desc *inline_copy; // copy made while inlining
  void *unit;            // translation unit whose list holds it (cross-module)
  char *vattr;           // __vattr text
  char *alt_name;        // name shown in IC dumps when identifier is empty
  int64_t usage;         // use count: loop weights added at every use (append_ic)
  int tattr;             // target attributes (bit 2^k: entry k of target_attribute_names)
};

// ---- names ----------------------------------------------------------------
const char *type_code_name(int code);        // "char", "near-pointer", ...; codes 0..21
const char *storage_class_name(int sc);      // "auto" ... "typedef", else "strange"

// ---- creation, copying, freeing --------------------------------------------
type_desc *new_typ();                        // all fields zero
type_desc *clone_typ(const type_desc *t);    // deep copy of the chain; exact/dsize shared
void freetyp(type_desc *t);                  // frees the chain and attribute texts, not exact
// Variable record with all fields 0 except those given and index -1.
var_desc *new_var_record(int nesting, int line, const char *file, void *unit);
struct_desc *new_struct_desc(int count);     // members zeroed, bit_offset -1

// ---- vectors --------------------------------------------------------------
int vector_code(int element_typf, int count);  // type word of the vector; internal error if unsupported
int vector_length(int code);                    // element count
int vector_element(int code);                   // element type code; internal error for non-vectors

// ---- sizes, alignment, layout ---------------------------------------------
// Sizes stop growing here (2^61) instead of overflowing; the declarations
// report anything above the target's object limit long before.
constexpr int64_t SATURATED_SIZE = INT64_C(1) << 61;
int64_t type_size(const type_desc *t);
int64_t type_align(const type_desc *t);
bool has_dynamic_size(const type_desc *t);      // any array level with a run-time count
// Member by name (anonymous struct/union members searched recursively); nullptr if none.
struct_member *find_member(const struct_desc *sd, const char *name);
// Byte offset of a named member of the struct or union t; error 23 if unknown (returns 0).
int64_t member_offset(const type_desc *t, const char *name);
// Storage units of a struct: a plain member, or the first bit-field of a unit
// with the bit-fields that follow it (bit offset 1 or more).
struct member_unit {
  int first, last;       // member positions
  int64_t offset, size;  // placement in bytes
};
struct unit_cursor {
  const struct_desc *sd;
  int next_member;
  int64_t offset;        // running offset
};
unit_cursor first_unit(const struct_desc *sd);
bool next_unit(unit_cursor *c, member_unit *u);  // false after the last unit

// ---- printing -------------------------------------------------------------
extern int print_member_depth;                 // nesting left for member printing; set by the caller
void print_type(FILE *f, const type_desc *t);
void print_var(FILE *f, const var_desc *v);

// ---- queries --------------------------------------------------------------
bool type_is_constant(const type_desc *t);     // some array level const or string constant
struct operand;
struct IC;
bool operand_is_volatile(const operand *o);
bool ic_is_volatile(const IC *p);
// Parameter-stack bytes of a call of a function of type t (the function type itself).
int64_t function_argument_size(const type_desc *t);

// ---- character maps -------------------------------------------------------
int host_char(int target_code);                // inverse of target_char, built on first use
void convert_to_host_text(char *s);            // in place
void reset_inverse_char_map();                 // rebuild on next use (after the map changes)
