// Static data: the passes of gen_var over a variable list and the walk of
// gen_clist over an initializer list, written through the code generator's
// data operations (installed in data_emission).
#include <cstdio>

#include "frontend/declaration_init.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/types.h"

// Writes static variables and initializer lists as data through the hooks in data_emission.
// gen_var runs over the variable list several times, and each pass sends matching variables
// through emit_variable, which either defines or declares them. For a definition with an
// initializer, gen_clist walks the type alongside its sparse entry list, recursing through items
// and element, and fills whatever the list leaves out with zeros. V_DATA_EMITTED is the state
// shared between passes and calls: once it is set, a variable is not considered again.
data_emitter data_emission;
FILE *data_output;

namespace {

enum : int { MSG_VAR_INCOMPLETE = 202, MSG_STATIC_NEVER_DEFINED = 127 };

// Variable flag of this module: the data of the variable has been written.
constexpr uint64_t V_DATA_EMITTED = 0x4000000;
constexpr int64_t DEBUG_GEN_VAR = 2;

int code_of(const type_desc *t) { return type_code_of(t->flags); }

void zero_space(FILE *f, int64_t size, const type_desc *t) {
  // Gaps of zero or negative size write nothing, so callers pass plain differences without
  // checking them.
  if (size > 0 && data_emission.space) data_emission.space(f, size, t);
}

void element(FILE *f, const type_desc *t, const InitEntry *e);

// One scalar item: a constant, or an address constant kept as its tree
// (the offset is in the entry's value).
void scalar_item(FILE *f, const type_desc *t, const InitEntry *e) {
  if (!e->tree) {
    if (data_emission.data_item) data_emission.data_item(f, t->flags, &e->val);
    return;
  }
  var_desc *object = nullptr;
  int64_t offset = 0;
  // The offset is worked out again from the tree; the one in e->val is not read here.
  if (!static_address_constant(e->tree, &object, &offset) || !object)
    ierror(0);  // only constants and address constants reach static data
  if (data_emission.address_item) data_emission.address_item(f, t->flags, object, offset);
}

void array_items(FILE *f, const type_desc *t, const InitEntry *list) {
  const type_desc *et = t->next;
  int64_t es = type_size(et), next = 0;
  for (const InitEntry *e = list; e; e = e->next) {
    if (e->idx < next) continue;  // entries are sorted; a stray duplicate is ignored
    // For six 4-byte elements with entries 2 and 4, this writes 8 zero bytes before element 2 and
    // 4 before element 4, and the tail below adds 4 for element 5.
    zero_space(f, (e->idx - next) * es, et);
    element(f, et, e);
    next = e->idx + 1;
  }
  if (t->size > next) zero_space(f, (t->size - next) * es, et);
}

// The value of one storage unit of bit-fields from the constants of its members.
uint64_t bitfield_unit(const struct_desc *sd, const member_unit &u, const InitEntry **cursor) {
  // The caller's cursor moves along with the members, so successive units go through the sorted
  // list just once.
  uint64_t value = 0;
  for (int j = u.first; j <= u.last; ++j) {
    while (*cursor && (*cursor)->idx < j) *cursor = (*cursor)->next;
    const InitEntry *e = *cursor;
    // A member without a constant leaves its bits zero.
    if (!e || e->idx != j || e->tree) continue;
    const struct_member &m = sd->members[j];
    load_constant(&e->val, m.type->flags);
    // Shifting by 64 would be undefined, hence the separate case. The mask cuts off sign bits: -1
    // in a 3-bit field at bit offset 2 becomes 7, then 28 in the unit.
    uint64_t mask = m.bit_width >= 64 ? ~uint64_t{0} : (uint64_t{1} << m.bit_width) - 1;
    int shift = m.bit_offset < 0 ? 0 : m.bit_offset;
    if (shift < 64) value |= (mirrors.vumax & mask) << shift;
  }
  return value;
}

void struct_items(FILE *f, const type_desc *t, const InitEntry *list) {
  const struct_desc *sd = t->exact;
  int64_t done = 0;
  const InitEntry *cursor = list;
  unit_cursor c = first_unit(sd);
  member_unit u;
  while (next_unit(&c, &u)) {
    // Padding before the unit: with done at 1 and the next unit at offset 4, three zero bytes go
    // out.
    zero_space(f, u.offset - done, nullptr);
    const struct_member &m = sd->members[u.first];
    // A negative bit offset marks an ordinary member, which fills its unit alone.
    if (m.bit_offset < 0) {
      while (cursor && cursor->idx < u.first) cursor = cursor->next;
      if (cursor && cursor->idx == u.first) element(f, m.type, cursor);
      else zero_space(f, u.size, m.type);
    } else {
      const_record unit = make_int_constant(static_cast<int64_t>(bitfield_unit(sd, u, &cursor)),
                                            m.type->flags | Q_UNSIGNED);
      if (data_emission.data_item) data_emission.data_item(f, m.type->flags | Q_UNSIGNED, &unit);
    }
    // done only moves forward, so the gap before the next unit and the tail are measured from the
    // furthest byte reached.
    if (u.offset + u.size > done) done = u.offset + u.size;
  }
  zero_space(f, type_size(t) - done, nullptr);
}

void union_items(FILE *f, const type_desc *t, const InitEntry *list) {
  const struct_desc *sd = t->exact;
  int64_t done = 0;
  // Only the first entry counts. An empty list or an index outside the member table leaves the
  // whole union zero.
  if (list && list->idx >= 0 && list->idx < sd->count) {
    const type_desc *mt = sd->members[list->idx].type;
    element(f, mt, list);
    // If a 1-byte member of a 4-byte union is initialized, three zero bytes follow it.
    done = type_size(mt);
  }
  zero_space(f, type_size(t) - done, nullptr);
}

void items(FILE *f, const type_desc *t, const InitEntry *list) {
  switch (code_of(t)) {
    case T_ARRAY: array_items(f, t, list); break;
    case T_STRUCT: struct_items(f, t, list); break;
    case T_UNION: union_items(f, t, list); break;
    default:
      if (list) scalar_item(f, t, list);
      else zero_space(f, type_size(t), t);
  }
}

void element(FILE *f, const type_desc *t, const InitEntry *e) {
  int c = code_of(t);
  // A null e->other is fine here: the aggregate walk then finds no entries and writes zeros
  // throughout.
  if (c == T_ARRAY || is_struct_or_union_code(c)) items(f, t, e->other);
  else scalar_item(f, t, e);
}

// ---- gen_var ----------------------------------------------------------------------------

bool is_function(const var_desc *v) { return v->vtyp && code_of(v->vtyp) == T_FUNCTION; }
bool is_inline_assembly(const var_desc *v) { return is_function(v) && v->fi && v->fi->inline_asm; }

bool defined_here(const var_desc *v) {
  if (v->flags & (V_DEFINED | V_TENTATIVE) || v->clist) return true;
  // A static object needs no initializer to be defined, but a static function needs a body.
  return v->storage_class == SC_STATIC && !is_function(v);
}

bool const_data(const var_desc *v) {
  return v->vtyp && ((v->vtyp->flags & Q_CONST) || type_is_constant(v->vtyp));
}

// Pass 0: initialized const objects, 1: other initialized ones, 2: the rest.
int pass_of(const var_desc *v) {
  if (!v->clist || is_function(v)) return 2;
  return const_data(v) ? 0 : 1;
}

bool has_variant_suffix(const char *name) {
  for (; *name; ++name)
    if (*name == '.') return true;
  return false;
}

void library_references(const var_desc *v) {
  if (!mask_opt || !data_emission.reference || has_variant_suffix(v->identifier)) return;
  if (v->flags & V_PRINTFLIKE) data_emission.reference("vfprintf");
  if (v->flags & V_SCANFLIKE) data_emission.reference("vfscanf");
}

void define_object(FILE *f, var_desc *v) {
  library_references(v);
  if (is_function(v)) {  // code generation writes defined functions
    v->flags |= V_DATA_EMITTED;
    return;
  }
  // The head must come before the data, which carries no name of its own.
  if (data_emission.object_head) data_emission.object_head(f, v);
  if (v->clist) {
    gen_clist(f, v->vtyp, v->clist);
  } else if (type_size(v->vtyp) <= 0) {
    error(MSG_VAR_INCOMPLETE, v->identifier);
  } else {
    zero_space(f, type_size(v->vtyp), v->vtyp);
  }
  v->flags |= V_DATA_EMITTED;
}

void declare_object(FILE *f, var_desc *v) {
  v->flags |= V_DATA_EMITTED;
  if (v->storage_class == SC_STATIC) {
    if (is_function(v) && (v->flags & V_USED)) error(MSG_STATIC_NEVER_DEFINED, v->identifier);
    return;
  }
  if (data_emission.external_declaration) data_emission.external_declaration(f, v);
}

void emit_variable(FILE *f, var_desc *v) {
  if (debug_mask & DEBUG_GEN_VAR) std::printf("gen_var(): %s\n", v->identifier ? v->identifier : "");
  // An extern that is neither defined nor referenced returns without being marked, so a later call
  // can still declare it once it is used.
  bool defined = defined_here(v);
  // Written counts as used: the object is referred to all the same.
  if (v->storage_class == SC_EXTERN && !defined && !(v->flags & (V_USED | V_ASSIGNED))) return;
  // A static function without a body goes to declare_object, which reports it if it was used.
  if (defined && is_function(v) && v->storage_class == SC_STATIC && !(v->flags & V_DEFINED)) defined = false;
  if (defined) define_object(f, v);
  else declare_object(f, v);
}

bool considered(const var_desc *v) {
  if (v->storage_class != SC_STATIC && v->storage_class != SC_EXTERN) return false;
  return !(v->flags & V_DATA_EMITTED) && !is_inline_assembly(v);
}

void run_pass(FILE *f, var_desc *list, int pass, int64_t alignment) {
  for (var_desc *v = list; v; v = v->next) {
    if (!considered(v) || pass_of(v) != pass) continue;
    // A negative alignment turns this filter off.
    if (alignment >= 0 && (!v->vtyp || type_align(v->vtyp) != alignment)) continue;
    emit_variable(f, v);
  }
}

}  // namespace

void gen_clist(FILE *output, type_desc *type, InitEntry *list) {
  if (type) items(output, type, list);
}

void gen_var(var_desc *list) {
  if (noasm_mode || diag.error_count > 0) return;
  FILE *f = data_output;
  for (int pass = 0; pass < 3; ++pass) {
    if (!opt_size) {
      run_pass(f, list, pass, -1);
      continue;
    }
    // Recomputed for each pass, since variables already written no longer count.
    int64_t largest = 0;
    for (var_desc *v = list; v; v = v->next)
      if (considered(v) && v->vtyp && type_align(v->vtyp) > largest) largest = type_align(v->vtyp);
    // Going from the largest alignment down keeps padding between objects small: 8-byte aligned
    // ones come first, then 4, then 1. Values that match no variable write nothing.
    for (int64_t a = largest; a >= 0; --a) run_pass(f, list, pass, a);
  }
}
