// Struct, union and enum specifiers: tags, member lists with bit-fields,
// flexible array members and anonymous members, the layout checks, and
// enumeration constants.
#include <string>
#include <unordered_set>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/messages.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

namespace {

int64_t round_up(int64_t v, int64_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

// ---- member lists -------------------------------------------------------------
struct member_list {
  int kind;                               // T_STRUCT or T_UNION
  std::vector<struct_member> members;
  std::unordered_set<std::string> names;  // every name reachable, for clashes
  bool after_flexible = false;            // a flexible array member was the last one
  // Bit-field unit being filled.
  bool in_unit = false;
  int64_t unit_size = 0;                  // bytes of the unit's type
  int unit_used = 0;                      // bits used
};

void note_name(member_list &l, const char *name) {
  if (!name[0]) return;
  if (!l.names.insert(name).second) error(16, name);
}

// Names of an anonymous member's members also count for clashes.
void note_anonymous_names(member_list &l, const struct_desc *sd) {
  if (!sd) return;
  for (int i = 0; i < sd->count; ++i) {
    const struct_member &m = sd->members[i];
    if (m.identifier && m.identifier[0]) note_name(l, m.identifier);
    else if (m.type && is_struct_or_union_code(type_code_of(m.type->flags))) note_anonymous_names(l, m.type->exact);
  }
}

char *member_name(const char *name) { return name[0] ? mystrdup(name) : empty_identifier; }

// An array is incomplete without a size, and also when its elements are
// (`struct s { struct s a[2]; }` would contain itself).
bool is_incomplete(const type_desc *t) {
  int c = type_code_of(t->flags);
  if (c == T_VOID) return true;
  if (c == T_ARRAY) return (t->size == 0 && !t->dsize) || (t->next && is_incomplete(t->next));
  if (is_struct_or_union_code(c)) return !t->exact || !tag_complete(t->exact);
  return false;
}

bool is_flexible_array(const type_desc *t) {
  return type_code_of(t->flags) == T_ARRAY && t->size == 0 && !t->dsize && t->next && !is_incomplete(t->next);
}

// Checks a member's type; returns the type to use (repaired after errors).
type_desc *checked_member_type(member_list &l, type_desc *t, const char *name) {
  if (l.after_flexible) {
    error(231);
    l.after_flexible = false;
  }
  int c = type_code_of(t->flags);
  if (c == T_FUNCTION) {
    error(15, name);
    freetyp(t);
    return new_type(T_INT, nullptr);
  }
  if (has_dynamic_size(t)) {
    error(352, name);
    freetyp(t);
    return new_type(T_INT, nullptr);
  }
  if (is_incomplete(t)) {
    if (c99_mode && l.kind == T_STRUCT && is_flexible_array(t)) {
      l.after_flexible = true;
      return t;
    }
    error(14, name);
    freetyp(t);
    return new_type(T_INT, nullptr);
  }
  return t;
}

int64_t member_alignment(const type_desc *t) {
  int64_t a = type_align(t);
  int64_t pack = pack_alignment();
  if (pack > 0 && pack < a) a = pack;
  return a;
}

// Places a bit-field of `width` bits into the current unit or a new one.
int place_bitfield(member_list &l, const type_desc *t, int width) {
  int64_t size = type_size(t);
  int bits = static_cast<int>(size * char_bit);
  if (l.in_unit && size == l.unit_size && l.unit_used + width <= bits) {
    int offset = l.unit_used;
    l.unit_used += width;
    return offset;
  }
  l.in_unit = true;
  l.unit_size = size;
  l.unit_used = width;
  return 0;
}

// Reads `: width` and checks it against the declared type.
int bitfield_width(const type_desc *t, bool named) {
  int64_t width = 1;
  if (!integer_constant_expression(&width, nullptr)) {
    error(52);
    width = 1;
  }
  int64_t bits = type_size(t) * char_bit;
  if (width < 0 || width > bits || (width == 0 && named)) {
    error(332);
    width = 1;
  }
  return static_cast<int>(width);
}

void add_member(member_list &l, const char *name, type_desc *t, int bit_offset, int width) {
  struct_member m{};
  m.identifier = member_name(name);
  m.type = t;
  m.align = member_alignment(t);
  m.bit_offset = bit_offset;
  m.bit_width = bit_offset < 0 ? -1 : width;
  l.members.push_back(m);
}

// A complete enumeration without negative enumerators: its bit-fields are
// unsigned, so that the largest enumerator of a just wide enough field reads
// back as itself.
bool is_unsigned_enumeration(const type_desc *t) {
  return type_code_of(t->flags) == T_ENUM && t->exact && sd_complete(t->exact) && !sd_negative_enumerator(t->exact);
}

// One declarator of a member declaration (the specifiers already read).
void member_declarator(member_list &l, const DeclSpec &ds) {
  char name[IDENTIFIER_BUFFER_SIZE] = "";
  type_desc *t = at_kind(tok_colon) ? base_type_of(ds) : declarator(base_type_of(ds), name);
  if (accept(tok_colon)) {
    if (type_code_of(t->flags) != T_INT) error(51);
    int width = bitfield_width(t, name[0] != 0);
    if (!is_integer_code(type_code_of(t->flags)) && type_code_of(t->flags) != T_ENUM) {
      freetyp(t);
      t = new_type(T_INT, nullptr);
    }
    if (is_unsigned_enumeration(t)) t->flags |= Q_UNSIGNED;
    note_name(l, name);
    if (width == 0) {
      l.in_unit = false;  // an unnamed zero-width bit-field closes the unit
      freetyp(t);
      return;
    }
    if (l.after_flexible) {
      error(231);
      l.after_flexible = false;
    }
    int offset = place_bitfield(l, t, width);
    add_member(l, name, t, offset, width);
    return;
  }
  if (!name[0]) error(53);
  note_name(l, name);
  t = checked_member_type(l, t, name);
  l.in_unit = false;
  add_member(l, name, t, -1, -1);
}

// `struct { ... };`-style member without declarator: an anonymous struct or
// union member in C99 and C11 mode (only an untagged one: `struct t { ... };`
// declares the tag and no member), otherwise a member without a name.
void member_without_declarator(member_list &l, const DeclSpec &ds) {
  type_desc *t = base_type_of(ds);
  if ((c11_mode || c99_mode) && is_struct_or_union_code(type_code_of(t->flags)) && t->exact && tag_complete(t->exact) &&
      !sd_tag_name(t->exact)[0]) {
    note_anonymous_names(l, t->exact);
    l.in_unit = false;
    add_member(l, "", t, -1, -1);
    return;
  }
  error(53);
  freetyp(t);
}

void member_declaration(member_list &l) {
  if (at_static_assertion()) {
    static_assertion(false);
    return;
  }
  DeclSpec ds;
  decl_specifiers(ds);
  if (!ds.any_specifier) {
    error(35);
    skip_declaration_rest();
    return;
  }
  if (ds.storage_class) error(66);
  if (at_kind(tok_semicolon)) {
    member_without_declarator(l, ds);
  } else {
    do {
      member_declarator(l, ds);
    } while (accept(tok_comma));
  }
  freetyp(ds.type);
  // Without its `;` the member declaration still ends here: the body's loop
  // reads the next member or reports what cannot begin one.
  if (!accept(tok_semicolon)) error(54);
}

// Warnings about padding and alignment of a struct as it will be laid out.
void check_layout(const struct_desc *sd) {
  int64_t offset = 0;
  const char *previous = nullptr;
  for (int i = 0; i < sd->count; ++i) {
    const struct_member &m = sd->members[i];
    if (m.bit_offset >= 1) continue;  // inside the unit of an earlier bit-field
    int64_t size = type_size(m.type);
    bool flexible = is_flexible_array(m.type);  // misplaced ones are reported already
    if ((size == 0 || m.align == 0) && !flexible) error(316, m.identifier);
    int64_t placed = round_up(offset, m.align);
    if (placed > offset && previous) error(306, previous);
    if (size > 0 && placed % size != 0 && m.bit_offset < 0) error(307, m.identifier);
    int64_t unit = size;
    for (int j = i + 1; j < sd->count && sd->members[j].bit_offset >= 1; ++j)
      if (type_size(sd->members[j].type) > unit) unit = type_size(sd->members[j].type);
    offset = placed + unit;
    previous = m.identifier;
  }
}

// A struct or union larger than the target can address is refused here, once;
// arrays and objects of the type are not reported again.
void check_object_size(struct_desc *sd, int kind) {
  type_desc whole{};
  whole.flags = kind;
  whole.exact = sd;
  if (type_size(&whole) > target_max_object_size) error(MSG_OBJECT_TOO_LARGE);
}

void store_members(struct_desc *sd, member_list &l) {
  sd->count = static_cast<int>(l.members.size());
  sd->members = static_cast<struct_member *>(mymalloc(sizeof(struct_member) * l.members.size()));
  for (size_t i = 0; i < l.members.size(); ++i) sd->members[i] = l.members[i];
  mark_tag_complete(sd);
}

// Struct bodies nested in struct bodies count like blocks, so that
// pathological nesting ends with a message instead of exhausting the stack.
int body_depth = 0;

// Declarations whose body is being read: a body of the same tag inside it is
// a redefinition, not a completion (that would make the type contain itself).
std::vector<const struct_desc *> open_bodies;

bool body_is_open(const struct_desc *sd) {
  for (const struct_desc *open : open_bodies)
    if (open == sd) return true;
  return false;
}

struct open_body {
  explicit open_body(const struct_desc *sd) { open_bodies.push_back(sd); }
  ~open_body() { open_bodies.pop_back(); }
  open_body(const open_body &) = delete;
  open_body &operator=(const open_body &) = delete;
};

void struct_body(struct_desc *sd, int kind) {
  member_list l;
  l.kind = kind;
  open_body reading(sd);
  if (body_depth >= MAX_NESTING) error(9, body_depth);
  ++body_depth;
  advance();  // `{`
  while (!end_of_input && !at_kind(tok_rbrace)) {
    if (accept(tok_semicolon)) continue;
    if (!starts_declaration(true)) {
      error(35);
      skip_declaration_rest();
      if (at_kind(tok_rbrace)) break;
      continue;
    }
    member_declaration(l);
  }
  expect(tok_rbrace, 56);
  --body_depth;
  if (l.members.empty()) {
    error(55);
    mark_tag_complete(sd);  // an empty body still completes the type
    return;
  }
  store_members(sd, l);
  if (kind == T_STRUCT) check_layout(sd);
  check_object_size(sd, kind);
}

// Skips the rest of a broken list up to and including its `}` (not beyond a
// `;`, which shows that the brace is missing).
void skip_to_closing_brace() {
  int depth = 0;
  while (!end_of_input && !at_kind(tok_semicolon)) {
    if (at_kind(tok_lbrace) || at_kind(tok_lparen) || at_kind(tok_lbracket)) ++depth;
    if (at_kind(tok_rparen) || at_kind(tok_rbracket)) --depth;
    if (at_kind(tok_rbrace) && depth-- == 0) {
      advance();
      return;
    }
    advance();
  }
}

// ---- enumerations --------------------------------------------------------------
InitEntry *constant_list(int64_t value) {
  auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
  *e = InitEntry{};
  e->val = make_int_constant(value, T_INT);
  return e;
}

void enumerator(type_desc *enum_type, int64_t &next_value) {
  char name[IDENTIFIER_BUFFER_SIZE];
  copy_identifier(name, true);
  advance();
  if (accept(tok_assign)) {
    int64_t v = 0;
    if (!integer_constant_expression(&v, nullptr)) error(18);
    next_value = v;
  }
  if (find_var_here(name)) error(17, name);
  type_desc *t = clone_typ(enum_type);
  t->flags |= Q_CONST;
  InitEntry *value = constant_list(next_value);
  load_constant(&value->val, T_INT);
  if (mirrors.vmax < 0) set_sd_negative_enumerator(enum_type->exact);  // the value as an int
  add_var(name, t, 0, value);
  // The value is an int; the count wraps like one instead of overflowing.
  next_value = static_cast<int64_t>(static_cast<uint64_t>(next_value) + 1);
}

void enum_body(struct_desc *sd, type_desc *enum_type) {
  open_body reading(sd);
  advance();  // `{`
  int64_t value = 0;
  while (at_identifier()) {
    enumerator(enum_type, value);
    if (!accept(tok_comma)) break;
  }
  mark_tag_complete(sd);
  if (!accept(tok_rbrace)) {
    error(56);
    skip_to_closing_brace();
  }
}

// ---- tags ------------------------------------------------------------------------
// The declaration a tag without body refers to (creating an incomplete one).
// `struct s;` alone declares the tag in the current scope.
struct_desc *referenced_tag(const char *tag, int kind) {
  struct_desc *sd = find_tag(tag, at_kind(tok_semicolon));
  if (sd && tag_kind(sd) != kind) {
    error(230, tag);
    sd = nullptr;
  }
  if (!sd) {
    sd = new_tag_declaration(kind);
    enter_tag(tag, sd);
  }
  return sd;
}

// The declaration a body fills.
struct_desc *defined_tag(const char *tag, int kind) {
  if (tag[0]) {
    if (struct_desc *sd = find_tag(tag, true)) {
      if (tag_kind(sd) != kind) error(230, tag);
      else if (tag_complete(sd) || body_is_open(sd)) error(13, tag);
      else return sd;
    }
  }
  struct_desc *sd = new_tag_declaration(kind);
  if (tag[0]) enter_tag(tag, sd);
  return sd;
}

int tag_keyword_kind(const std::string &word) {
  if (word == "struct") return T_STRUCT;
  if (word == "union") return T_UNION;
  return T_ENUM;
}

}  // namespace

namespace decl_detail {

type_desc *tag_specifier() {
  int kind = tag_keyword_kind(current_token.text);
  advance();
  char tag[IDENTIFIER_BUFFER_SIZE] = "";
  if (at_identifier()) {
    copy_identifier(tag, true);
    advance();
  }
  bool body = at_kind(tok_lbrace);
  if (!body && !tag[0]) {
    error(76);
    return new_type(T_INT, nullptr);
  }
  struct_desc *sd = body ? defined_tag(tag, kind) : referenced_tag(tag, kind);
  type_desc *t = new_type(kind, nullptr);
  t->exact = sd;
  if (body) {
    if (kind == T_ENUM) enum_body(sd, t);
    else struct_body(sd, kind);
  }
  return t;
}

}  // namespace decl_detail
