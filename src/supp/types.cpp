// Type descriptors: creation, copying, freeing, sizes, alignment, struct
// layout and member lookup.
#include "supp/types.h"

#include <cstring>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"

namespace {

// Builds, copies and frees chains of type records that run from the outermost constructor inwards,
// and derives sizes, alignments and member offsets from them. Sizes and alignments come from the
// target's tables for simple codes and by recursion for arrays, structs and unions. Struct layout
// has a single source, the cursor advanced by next_unit: struct_size runs it to the end and
// find_offset stops at the wanted member, so the two agree on placement. Lookups by name descend
// into anonymous structs and unions.
constexpr int64_t DEBUG_TYPES = 8;

// Indexed directly by type code, so the order must follow the type_code enum.
const char *const type_names[NTYPES] = {
  "strange", "char", "short", "int", "long", "long long", "float", "double", "long double",
  "void", "near-pointer", "far-pointer3", "huge-pointer3", "far-pointer4", "huge-pointer4",
  "array", "struct", "union", "enum", "function", "boolvec", "maxint",
};

const char *const storage_class_names[] = {"strange", "auto", "register", "static", "extern", "typedef"};

// Works for alignments that are not powers of two; an alignment of 0 or 1 leaves v unchanged. For
// example, v = 5 with a = 4 gives 8 / 4 * 4 = 8.
int64_t round_up(int64_t v, int64_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

int64_t table_entry(const int64_t *table, int code) { return code >= 0 && code < NTYPES ? table[code] : 0; }

bool may_have_next(int code) {
  return is_pointer_code(code) || code == T_ARRAY || code == T_FUNCTION || is_vector_code(code);
}

}  // namespace

const char *type_code_name(int code) { return code >= 0 && code < NTYPES ? type_names[code] : "strange"; }

const char *storage_class_name(int sc) { return sc >= SC_AUTO && sc <= SC_TYPEDEF ? storage_class_names[sc] : "strange"; }

// ---- creation, copying, freeing --------------------------------------------

type_desc *new_typ() {
  auto *t = static_cast<type_desc *>(mymalloc(sizeof(type_desc)));
  *t = type_desc{};
  return t;
}

type_desc *clone_typ(const type_desc *t) {
  type_desc *first = nullptr, **link = &first;
  for (; t; t = t->next) {
    type_desc *n = new_typ();
    *n = *t;
    n->next = nullptr;
    // The text is owned by its record, so the copy needs its own; sharing it would make freetyp
    // release it twice.
    if (t->attr) n->attr = mystrdup(t->attr);
    *link = n;
    link = &n->next;
  }
  return first;
}

void freetyp(type_desc *t) {
  if (t && (debug_mask & DEBUG_TYPES)) {
    std::printf("freetyp: ");
    print_type(stdout, t);
    std::printf("\n");
  }
  while (t) {
    // A link below a code that cannot have one means a damaged chain, reported before more of it
    // is freed.
    if (t->next && !may_have_next(type_code_of(t->flags))) ierror(0);
    type_desc *next = t->next;
    myfree(t->attr);
    myfree(t);
    t = next;
  }
}

var_desc *new_var_record(int nesting, int line, const char *file, void *unit) {
  auto *v = static_cast<var_desc *>(mymalloc(sizeof(var_desc)));
  *v = var_desc{};
  v->nesting = nesting;
  v->index = -1;
  v->line = line;
  v->file = file;
  v->unit = unit;
  return v;
}

struct_desc *new_struct_desc(int count) {
  auto *sd = static_cast<struct_desc *>(mymalloc(sizeof(struct_desc)));
  *sd = struct_desc{};
  sd->count = count;
  if (count > 0) {
    sd->members = static_cast<struct_member *>(mymalloc(sizeof(struct_member) * static_cast<size_t>(count)));
    for (int i = 0; i < count; ++i) {
      sd->members[i] = struct_member{};
      // Zero would mark a bit-field at the start of a unit, so plain members need -1.
      sd->members[i].bit_offset = -1;
    }
  }
  return sd;
}

// ---- vectors --------------------------------------------------------------

namespace {

struct vector_range {
  int base;
  int element;  // type code of the elements
};
// Must stay in ascending order of base: vector_element keeps the last range whose base lies below
// the code.
const vector_range vector_ranges[] = {
  {VEC_BOOL_BASE, T_BOOLVEC}, {VEC_CHAR_BASE, T_CHAR}, {VEC_SHORT_BASE, T_SHORT},
  {VEC_INT_BASE, T_INT}, {VEC_LONG_BASE, T_LONG}, {VEC_FLOAT_BASE, T_FLOAT},
};

}  // namespace

// Of the qualifiers only Q_UNSIGNED survives. Four ints give 70 + 4 - 1 = 73, which vector_length
// turns back into (73 - 22) % 16 + 1 = 4; this works because the bases lie 16 apart.
int vector_code(int element_typf, int count) {
  if (count != 2 && count != 3 && count != 4 && count != 8 && count != 16) ierror(0);
  int element = type_code_of(element_typf);
  for (const vector_range &r : vector_ranges)
    if (r.element == element) return (r.base + count - 1) | (element_typf & Q_UNSIGNED);
  ierror(0);
}

int vector_length(int code) { return ((type_code_of(code) - VECTOR_FIRST) % 16) + 1; }

// A range's first code is base + 0 (never a valid vector of one element); it
// counts with the range below, as the element count formula implies.
int vector_element(int code) {
  code = type_code_of(code);
  if (!is_vector_code(code)) ierror(0);
  int element = T_BOOLVEC;
  for (const vector_range &r : vector_ranges)
    if (code > r.base) element = r.element;
  return element;
}

// ---- sizes and alignment ---------------------------------------------------

bool has_dynamic_size(const type_desc *t) {
  for (; t && type_code_of(t->flags) == T_ARRAY; t = t->next)
    if (t->dsize) return true;
  return false;
}

namespace {

// An array none of whose levels has a run-time count; the levels below are
// walked once, not searched for run-time counts again.
int64_t fixed_array_size(const type_desc *t) {
  const type_desc *e = t->next;
  int64_t element = e && type_code_of(e->flags) == T_ARRAY ? fixed_array_size(e) : type_size(e);
  // Dividing the limit tests for overflow before the product is formed; the check for a positive
  // element size also prevents a division by zero.
  if (element > 0 && t->size > SATURATED_SIZE / element) return SATURATED_SIZE;
  return round_up(t->size * element, align[T_ARRAY]);
}

int64_t array_size(const type_desc *t) {
  // An array with a run-time count is given the size of a pointer to its element type.
  if (has_dynamic_size(t)) return sizetab[pointer_kind_of_type(t->next)];
  return fixed_array_size(t);
}

int64_t vector_size(int code) {
  int n = vector_length(code);
  // Three elements occupy the space of four. type_align uses this same result as the vector's
  // alignment.
  return (n == 3 ? 4 : n) * table_entry(sizetab, vector_element(code));
}

bool has_member_list(const type_desc *t) { return t->exact && (t->exact->members || t->exact->count == 0); }

int64_t union_size(const type_desc *t) {
  int64_t largest = 0;
  for (int i = 0; i < t->exact->count; ++i) {
    int64_t s = type_size(t->exact->members[i].type);
    if (s == 0) return 0;  // incomplete union
    if (s > largest) largest = s;
  }
  return round_up(largest, type_align(t));
}

int64_t struct_size(const type_desc *t) {
  // The loop body is empty because only the cursor's final offset matters. It lacks tail padding,
  // which the rounding adds: a 4-byte member aligned to 4 followed by a char ends at 5 and yields
  // 8.
  unit_cursor c = first_unit(t->exact);
  member_unit u;
  while (next_unit(&c, &u)) {
  }
  return round_up(c.offset, type_align(t));
}

}  // namespace

// A struct or union without a member list, or with no members, has size 0, and so does a null
// type. union_size takes a member of size 0 as a sign of incompleteness.
int64_t type_size(const type_desc *t) {
  if (!t) return 0;
  int code = type_code_of(t->flags);
  switch (code) {
    case T_ARRAY: return array_size(t);
    case T_UNION: return t->exact && t->exact->count > 0 ? union_size(t) : 0;
    case T_STRUCT: return t->exact && t->exact->count > 0 ? struct_size(t) : 0;
    default: return is_vector_code(code) ? vector_size(code) : table_entry(sizetab, code);
  }
}

int64_t type_align(const type_desc *t) {
  if (!t) return 1;
  int code = type_code_of(t->flags);
  if (is_vector_code(code)) return vector_size(code);
  if (code == T_ARRAY) {
    const type_desc *e = t;
    while (e->next && (type_code_of(e->flags) == T_ARRAY || is_vector_code(type_code_of(e->flags)))) e = e->next;
    // A chain ending in an array without an element type counts as 1; calling type_align on it
    // would recurse forever.
    int64_t inner = type_code_of(e->flags) == T_ARRAY ? 1 : type_align(e);
    return inner > align[T_ARRAY] ? inner : align[T_ARRAY];
  }
  if (is_struct_or_union_code(code)) {
    // Unlike type_size, which returns 0 here, asking for the alignment of an incomplete struct or
    // union is an internal error.
    if (!has_member_list(t)) ierror(0);
    int64_t a = align[code];
    for (int i = 0; i < t->exact->count; ++i)
      if (t->exact->members[i].align > a) a = t->exact->members[i].align;
    return a;
  }
  return table_entry(align, code);
}

// ---- struct layout --------------------------------------------------------

unit_cursor first_unit(const struct_desc *sd) { return unit_cursor{sd, 0, 0}; }

// Places one storage unit and moves the cursor past it. With a char, then two 4-byte bit-fields at
// bit offsets 0 and 3 and alignment 4, the first call gives offset 0, size 1; the second covers
// members 1 to 2 at offset 4, size 4, leaving the cursor at 8.
bool next_unit(unit_cursor *c, member_unit *u) {
  const struct_desc *sd = c->sd;
  if (!sd || c->next_member >= sd->count) return false;
  int i = c->next_member;
  const struct_member &m = sd->members[i];
  if (m.align == 0) ierror(0);
  u->first = u->last = i;
  u->size = type_size(m.type);
  // A bit offset of 0 or -1 starts a new unit. The unit is as large as its widest declared type,
  // but its alignment is that of its first member alone.
  while (u->last + 1 < sd->count && sd->members[u->last + 1].bit_offset >= 1) {
    ++u->last;
    int64_t s = type_size(sd->members[u->last].type);
    if (s > u->size) u->size = s;
  }
  u->offset = round_up(c->offset, m.align);
  c->offset = u->size > SATURATED_SIZE - u->offset ? SATURATED_SIZE : u->offset + u->size;
  c->next_member = u->last + 1;
  return true;
}

// ---- members ---------------------------------------------------------------

namespace {

bool is_anonymous_aggregate(const struct_member &m) {
  return (!m.identifier || !*m.identifier) && m.type && is_struct_or_union_code(type_code_of(m.type->flags)) &&
         m.type->exact;
}

// Empty names never match, so a search for "" does not find an anonymous member.
bool named(const struct_member &m, const char *name) { return m.identifier && *m.identifier && !std::strcmp(m.identifier, name); }

// Offset of name inside t; false when t has no such member.
bool find_offset(const type_desc *t, const char *name, int64_t *offset) {
  const struct_desc *sd = t->exact;
  if (!sd) return false;
  bool is_union = type_code_of(t->flags) == T_UNION;
  unit_cursor c = first_unit(sd);
  // Starting with last = -1 makes member 0 fetch the first unit.
  member_unit u{0, -1, 0, 0};
  for (int i = 0; i < sd->count; ++i) {
    // Bit-fields that share a unit keep its offset, so the cursor moves only once i has passed the
    // unit's last member.
    if (!is_union && i > u.last) next_unit(&c, &u);
    int64_t base = is_union ? 0 : u.offset;
    const struct_member &m = sd->members[i];
    if (named(m, name)) {
      *offset = base;
      return true;
    }
    int64_t inner;
    if (is_anonymous_aggregate(m) && find_offset(m.type, name, &inner)) {
      *offset = base + inner;
      return true;
    }
  }
  return false;
}

}  // namespace

// Searches depth first in declaration order, as find_offset does, so both settle on the same
// member when a name occurs twice.
struct_member *find_member(const struct_desc *sd, const char *name) {
  if (!sd) return nullptr;
  for (int i = 0; i < sd->count; ++i) {
    struct_member &m = sd->members[i];
    if (named(m, name)) return &m;
    if (is_anonymous_aggregate(m))
      if (struct_member *inner = find_member(m.type->exact, name)) return inner;
  }
  return nullptr;
}

// Since 0 is also the offset of a first member, only the reported error tells a failed lookup
// apart.
int64_t member_offset(const type_desc *t, const char *name) {
  int64_t offset = 0;
  if (!t || !find_offset(t, name, &offset)) {
    error(23, name);
    return 0;
  }
  return offset;
}

// An array of const int is constant through its element, while a pointer to const int is not,
// because the walk ends at the first level that is not an array.
bool type_is_constant(const type_desc *t) {
  for (; t; t = t->next) {
    if (t->flags & (Q_CONST | Q_STRINGCONST)) return true;
    if (type_code_of(t->flags) != T_ARRAY) return false;
  }
  return false;
}
