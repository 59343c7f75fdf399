// Declaration specifiers: storage classes, type specifiers combined through
// settyp, qualifiers, typedef names, the compiler's attribute specifiers and
// the target attribute keywords; type names; the test whether a declaration
// starts here.
#include <cstdio>
#include <cstring>

#include "frontend/declaration.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

namespace {

// Reads a run of specifier words into a DeclSpec and builds types from it. decl_specifiers offers
// each identifier first to the keyword reader, then to the extension reader, then to the type-name
// reader; they share one spec_reader, which collects the pieces in whatever order they were
// written. Only finish folds code, sign and qualifiers into typf, so it has to run after the last
// word. base_type_of then makes a separate type from the filled DeclSpec, whose own type remains
// to be freed, as type_name does. starts_declaration looks at the current token without consuming
// it.
struct keyword_code {
  const char *name;
  int value;
};

const keyword_code storage_keywords[] = {
    {"auto", SC_AUTO}, {"register", SC_REGISTER}, {"static", SC_STATIC}, {"extern", SC_EXTERN}, {"typedef", SC_TYPEDEF},
};

const keyword_code type_keywords[] = {
    {"void", T_VOID}, {"char", T_CHAR}, {"short", T_SHORT}, {"int", T_INT},
    {"long", T_LONG}, {"float", T_FLOAT}, {"double", T_DOUBLE},
};

// OpenCL vector type names: element name, first code minus one, unsigned.
struct vector_name {
  const char *name;
  int base;
  bool is_unsigned;
};
const vector_name vector_names[] = {
    {"bool", VEC_BOOL_BASE - 1, false}, {"char", VEC_CHAR_BASE - 1, false},   {"uchar", VEC_CHAR_BASE - 1, true},
    {"short", VEC_SHORT_BASE - 1, false}, {"ushort", VEC_SHORT_BASE - 1, true}, {"int", VEC_INT_BASE - 1, false},
    {"uint", VEC_INT_BASE - 1, true},   {"long", VEC_LONG_BASE - 1, false},   {"ulong", VEC_LONG_BASE - 1, true},
    {"float", VEC_FLOAT_BASE - 1, false},
};

const char *const declaration_keywords[] = {
    "auto",   "char",   "const",    "double",   "enum",  "extern", "float",    "int",   "long",
    "register", "short", "signed",  "static",   "struct", "typedef", "union", "unsigned", "void",
    "volatile", "__reg", "__attr",  "__vattr",  "__mask", "__readsmem", "__writesmem",
};
const char *const c99_declaration_keywords[] = {"_Bool", "inline", "restrict"};
// Reserved spellings of later revisions of the language, accepted in every mode.
const char *const reserved_declaration_keywords[] = {"_Static_assert", "_Alignas", "_Noreturn"};

// Zero means not found, and read_keyword uses the result directly as a condition, so a table entry
// must not have the value 0.
int lookup(const keyword_code *table, size_t n, const std::string &name) {
  for (size_t i = 0; i < n; ++i)
    if (name == table[i].name) return table[i].value;
  return 0;
}

template <size_t N>
bool in_list(const char *const (&list)[N], const std::string &name) {
  for (const char *k : list)
    if (name == k) return true;
  return false;
}

// Index 0 is a valid attribute, so a miss is -1 and callers test for >= 0.
int target_attribute_index(const std::string &name) {
  for (int i = 0; i < TARGET_ATTRIBUTE_COUNT; ++i)
    if (name == target_attribute_names[i]) return i;
  return -1;
}

// Vector type code for an OpenCL name such as "float4", or 0.
int opencl_vector_code(const std::string &name) {
  for (const vector_name &v : vector_names) {
    size_t n = strlen(v.name);
    // A bare element name such as "int" is no vector; something must follow the prefix.
    if (name.size() <= n || name.compare(0, n, v.name) != 0) continue;
    std::string width = name.substr(n);
    if (width != "2" && width != "3" && width != "4" && width != "8" && width != "16") continue;
    // For "float4" the prefix takes 5 characters and the width is 4, giving VEC_FLOAT_BASE - 1 +
    // 4, that is VEC_FLOAT_BASE + 3.
    return (v.base + std::stoi(width)) | (v.is_unsigned ? Q_UNSIGNED : 0);
  }
  return 0;
}

// Combines a new type specifier with the ones read before.
int settyp(int neu, int old) {
  if (debug_mask & 2) printf("settyp: new=%d old=%d\n", neu, old);
  // Code 0 means that no basic type has been read yet.
  if (old == 0) return neu;
  auto pair = [&](int a, int b) { return (neu == a && old == b) || (neu == b && old == a); };
  if (pair(T_LONG, T_FLOAT)) {
    error(203);
    return T_DOUBLE;
  }
  if (pair(T_LONG, T_DOUBLE)) return T_LDOUBLE;
  // `long int long` passes through here: long, then int leaves long, then the second long gives
  // T_LLONG. A third long matches no rule and ends in error 48.
  if (neu == T_LONG && old == T_LONG) {
    if (c99_mode) return T_LLONG;
    error(48);
    return old;
  }
  if (neu == T_INT && (old == T_SHORT || old == T_LONG || old == T_LLONG)) return old;
  if (old == T_INT && (neu == T_SHORT || neu == T_LONG)) return neu;
  if (neu == T_LLONG && old == T_INT) return neu;
  // The same specifier twice gives 47, a contradictory pair 48; the earlier type stays in force so
  // that parsing can go on.
  error(neu == old ? 47 : 48);
  return old;
}

// State while one specifier sequence is read.
struct spec_reader {
  DeclSpec &ds;
  int code = 0;           // combined basic type code
  int sign_flags = 0;     // Q_SIGNED / Q_UNSIGNED
  int qualifiers = 0;     // Q_CONST / Q_VOLATILE / Q_RESTRICT
  bool boolean = false;
  // Once set, an identifier is no longer tried as a typedef name, which leaves it to be the
  // declared name.
  bool type_seen = false; // any type specifier (for typedef names and storage classes)
};

void read_storage_class(spec_reader &r, int sc) {
  // Both errors still let the new storage class take effect: `int static x` is reported with 50
  // and x is static.
  if (r.ds.storage_class) error(49);
  else if (r.type_seen) error(50);
  r.ds.storage_class = sc;
}

void read_basic_type(spec_reader &r, int code) {
  // _Bool and complete types (typedef, tag, vector) cannot be combined with a basic type word.
  if (r.boolean || r.ds.type) {
    error(48);
  } else {
    r.code = settyp(code, r.code);
  }
  r.type_seen = true;
}

void read_sign(spec_reader &r, int flag) {
  if (r.sign_flags || r.boolean) error(58);
  else r.sign_flags = flag;
  r.type_seen = true;
}

void read_bool(spec_reader &r) {
  if (r.sign_flags) error(58);
  else if (r.code || r.ds.type) error(48);
  else r.boolean = true;
  r.type_seen = true;
}

void read_qualifier(spec_reader &r, int flag) {
  // Only a repeated const is reported; a repeated volatile or restrict merges silently.
  if (flag == Q_CONST && (r.qualifiers & Q_CONST)) error(58);
  r.qualifiers |= flag;
}

// Skips a bad argument up to and including the `)` that closes it.
void skip_argument() {
  int depth = 0;
  while (!end_of_input && !at_kind(tok_semicolon)) {
    if (at_kind(tok_lparen)) ++depth;
    // The closing parenthesis stays current, because the callers expect it themselves. In `x ( y )
    // )` the first `)` lowers depth from 1 to 0 and the second one stops the loop.
    if (at_kind(tok_rparen) && depth-- == 0) break;
    advance();
  }
}

// `( "text" ... )` of __attr and __vattr: the text after a ';'.  Adjacent
// string literals form one text, as anywhere else, so that macros can build
// an attribute from pieces (`"regused(" x ")"`).
void read_attribute_strings(std::string &into) {
  advance();
  expect(tok_lparen, 151);
  if (!at_kind(tok_string)) {
    error(229);
    skip_argument();
  } else {
    // The separator goes in once per attribute, not per literal: "a" "b" adds ";ab", and a later
    // "c" makes it ";ab;c".
    into += ';';
  }
  while (at_kind(tok_string)) {
    into += string_literal_text();
    advance();
  }
  expect(tok_rparen, 59);
}

void read_register(spec_reader &r) {
  advance();
  expect(tok_lparen, 151);
  if (at_kind(tok_string)) {
    std::string name = string_literal_text();
    advance();
    int found = 0;
    // Registers are searched from 1, so that 0 can mean none, which is also the result for an
    // unknown name.
    for (int i = 1; i <= MAXR && !found; ++i)
      if (regnames[i] && name == regnames[i]) found = i;
    if (!found) error(220, name.c_str());
    r.ds.reg = found;
  } else {
    error(229);
    skip_argument();
  }
  expect(tok_rparen, 59);
}

void read_mask(spec_reader &r) {
  advance();
  expect(tok_lparen, 151);
  int64_t value = 0;
  if (!integer_constant_expression(&value, nullptr)) error(18);
  r.ds.mask = value;
  expect(tok_rparen, 59);
}

void read_memory_access(spec_reader &r, const char *word) {
  advance();
  expect(tok_lparen, 151);
  // The nested type name fills a DeclSpec of its own, so the outer specifiers read so far are
  // untouched.
  type_desc *t = type_name();
  char text[64];
  // Only the flags of the outermost type node enter the text, as a decimal number; the type itself
  // is not needed afterwards.
  snprintf(text, sizeof text, ";%s(%d)", word, t->flags);
  r.ds.attr += text;
  freetyp(t);
  expect(tok_rparen, 59);
}

void read_target_attribute(spec_reader &r, int index) {
  // The bit position is the index into target_attribute_names, the same numbering
  // merge_target_attributes uses; index 3 gives bit 8.
  int bit = 1 << index;
  if (r.ds.tattr & bit) error(227, target_attribute_names[index]);
  r.ds.tattr |= bit;
  advance();
}

// `_Alignas ( type-name )` or `_Alignas ( constant-expression )`.  Every
// object is already aligned to the target's largest alignment, so a valid
// alignment changes nothing; one beyond it cannot be given and is refused
// rather than ignored.
void read_alignment() {
  advance();
  expect(tok_lparen, 151);
  int64_t alignment = 0;
  if (starts_declaration(true)) {
    type_desc *t = type_name();
    alignment = type_align(t);
    freetyp(t);
  } else if (!integer_constant_expression(&alignment, nullptr) || alignment < 0 ||
             (alignment & (alignment - 1)) != 0 || alignment > maxalign) {
    error(18);
  }
  expect(tok_rparen, 59);
}

// Takes ownership of `t`: it is either stored in the DeclSpec or freed on a conflict.
void take_type(spec_reader &r, type_desc *t) {
  if (r.type_seen) {
    error(48);
    freetyp(t);
    return;
  }
  r.ds.type = t;
  r.type_seen = true;
}

// Handles the compiler's own specifiers; false when the name is none of them.
bool read_extension(spec_reader &r, const std::string &name) {
  if (name == "__reg") read_register(r);
  else if (name == "__mask") read_mask(r);
  else if (name == "__attr") read_attribute_strings(r.ds.attr);
  else if (name == "__vattr") read_attribute_strings(r.ds.vattr);
  else if (name == "_Alignas") read_alignment();
  else if (name == "__readsmem") read_memory_access(r, "readmem");
  else if (name == "__writesmem") read_memory_access(r, "writemem");
  else if (int index = target_attribute_index(name); index >= 0) read_target_attribute(r, index);
  else return false;
  return true;
}

// One specifier keyword that is consumed by a simple advance; false when the
// name is none of them.
bool read_keyword(spec_reader &r, const std::string &name) {
  if (int sc = lookup(storage_keywords, std::size(storage_keywords), name)) read_storage_class(r, sc);
  else if (int code = lookup(type_keywords, std::size(type_keywords), name)) read_basic_type(r, code);
  else if (name == "signed") read_sign(r, Q_SIGNED);
  else if (name == "unsigned") read_sign(r, Q_UNSIGNED);
  else if (name == "const") read_qualifier(r, Q_CONST);
  else if (name == "volatile") read_qualifier(r, Q_VOLATILE);
  else if (c99_mode && name == "restrict") read_qualifier(r, Q_RESTRICT);
  else if (c99_mode && name == "inline") r.ds.inline_flag = true;
  else if (c99_mode && name == "_Bool") read_bool(r);
  else if (name == "_Noreturn") r.ds.noreturn_flag = true;
  else return false;
  advance();
  return true;
}

// A typedef name or an OpenCL vector name in type position; false otherwise.
bool read_type_name_word(spec_reader &r, const std::string &name) {
  // After `unsigned`, a typedef name T is the name being declared. Qualifiers and storage classes
  // do not set type_seen, so `const T x` still reads T as the type.
  if (r.type_seen) return false;
  if (var_desc *v = lookup_typedef(name.c_str())) {
    // finish adds qualifiers to this type in place; without the clone, `const T x` would make the
    // typedef itself const.
    take_type(r, clone_typ(v->vtyp));
    advance();
    return true;
  }
  if (opencl_mode) {
    if (int code = opencl_vector_code(name)) {
      take_type(r, new_type(code, nullptr));
      advance();
      return true;
    }
  }
  return false;
}

void finish(spec_reader &r) {
  DeclSpec &ds = r.ds;
  int flags = r.qualifiers;
  if (ds.type) {
    ds.typf = ds.type->flags | flags;
    ds.type->flags |= flags;
    return;
  }
  // With no type word and no qualifier typf is left alone; base_type_of supplies int.
  if (!r.type_seen && !flags) return;
  int code = r.code;
  if (r.boolean) {
    code = T_CHAR;
    flags |= Q_UNSIGNED | Q_BOOL;
  } else if (!code) {
    // Qualifiers alone keep code 0, and base_type_of adds T_INT later.
    code = r.type_seen ? T_INT : 0;  // signed/unsigned alone mean int
  }
  if (r.sign_flags) {
    if (code == T_CHAR || code == T_SHORT || code == T_INT || code == T_LONG || code == T_LLONG) flags |= r.sign_flags;
    else error(58);
  }
  // Plain char follows the unsigned_char setting, while an explicit `signed char` is exempt.
  if (code == T_CHAR && unsigned_char && !(r.sign_flags & Q_SIGNED)) flags |= Q_UNSIGNED;
  ds.typf = code | flags;
}

}  // namespace

void decl_specifiers(DeclSpec &ds) {
  spec_reader r{ds};
  while (at_identifier()) {
    // A copy, since the readers advance and current_token changes under them.
    std::string name = current_token.text;
    if (name == "struct" || name == "union" || name == "enum") {
      type_desc *t = tag_specifier();
      if (t) {
        take_type(r, t);
        ds.tagged_type = true;
      }
      ds.any_specifier = true;
      continue;
    }
    // The first word that no reader takes ends the sequence without being consumed; usually it is
    // the declarator's name.
    if (!read_keyword(r, name) && !read_extension(r, name) && !read_type_name_word(r, name)) break;
    ds.any_specifier = true;
  }
  finish(r);
  if (debug_mask & 2) printf("typ:%d\n", ds.typf);
}

// The attribute text of the specifiers belongs to the specified type, as it
// would through a typedef name: `__near char *p` points to near chars.
type_desc *base_type_of(const DeclSpec &ds) {
  type_desc *t;
  if (ds.type) {
    t = clone_typ(ds.type);
  } else {
    int typf = ds.typf;
    if (type_code_of(typf) == 0) typf |= T_INT;
    t = new_type(typf, nullptr);
  }
  if (!ds.attr.empty()) {
    std::string joined = t->attr ? t->attr : "";
    joined += ds.attr;
    myfree(t->attr);
    t->attr = mystrdup(joined.c_str());
  }
  return t;
}

type_desc *type_name() {
  DeclSpec ds;
  decl_specifiers(ds);
  if (!ds.any_specifier) error(35);
  if (ds.storage_class) error(66);
  // A type name goes through the ordinary declarator parser, so a name found there is an error.
  char name[IDENTIFIER_BUFFER_SIZE];
  type_desc *t = declarator(base_type_of(ds), name);
  if (name[0]) error(356);
  // The declarator worked on a clone, so the specifiers' type is freed here, while the returned
  // type belongs to the caller.
  freetyp(ds.type);
  return t;
}

bool starts_declaration(bool allow_typedef_names) {
  if (!at_identifier()) return false;
  const std::string &name = current_token.text;
  if (in_list(declaration_keywords, name)) return true;
  if (c99_mode && in_list(c99_declaration_keywords, name)) return true;
  if (in_list(reserved_declaration_keywords, name)) return true;
  if (target_attribute_index(name) >= 0) return true;
  if (opencl_mode && opencl_vector_code(name)) return true;
  return allow_typedef_names && lookup_typedef(name.c_str()) != nullptr;
}
