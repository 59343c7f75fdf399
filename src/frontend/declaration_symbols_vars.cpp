// Creation of variables: names, the external identifiers, label numbers of
// statics, frame and parameter offsets, and __reg reservations.
#include <cstdio>
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/messages.h"
#include "main/settings.h"
#include "supp/types.h"

using namespace symbols_detail;

namespace {

constexpr int64_t DEBUG_VARS = 2;

int64_t round_up(int64_t v, int64_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

// Structs and unions without members have no layout yet (an error has been
// reported for them); they take no space instead of stopping the compiler.
bool has_layout(const type_desc *t) {
  for (; t; t = t->next) {
    int c = type_code_of(t->flags);
    if (is_struct_or_union_code(c)) return t->exact && t->exact->count > 0;
    if (c != T_ARRAY && !is_vector_code(c)) return true;
    if (c == T_ARRAY && t->dsize) return true;  // stored as a pointer
  }
  return false;
}

int64_t size_of(const type_desc *t) { return has_layout(t) ? type_size(t) : 0; }
int64_t align_of(const type_desc *t) { return has_layout(t) ? type_align(t) : 1; }

bool is_function(const type_desc *t) { return t && type_code_of(t->flags) == T_FUNCTION; }

void mark_format_functions(var_desc *v) {
  if (!is_function(v->vtyp)) return;
  static const char *const printf_like[] = {"fprintf", "printf", "sprintf"};
  static const char *const scanf_like[] = {"fscanf", "scanf", "sscanf"};
  for (const char *n : printf_like)
    if (std::strcmp(v->identifier, n) == 0) v->flags |= V_PRINTFLIKE;
  for (const char *n : scanf_like)
    if (std::strcmp(v->identifier, n) == 0) v->flags |= V_SCANFLIKE;
}

void place_in_frame(var_desc *v) {
  level_state &l = current_level();
  // The stack lies in one bank: an object, or the frame growing past it, is
  // reported once (a type larger still was reported with the type).
  int64_t size = size_of(v->vtyp);
  int64_t limit = target_max_bank_object_size;
  int64_t offset = round_up(l.offset, align_of(v->vtyp));
  if (size > target_max_object_size) size = 0;
  if (offset <= limit && offset + size > limit) error(MSG_OBJECT_TOO_LARGE);
  v->offset = offset;
  l.offset = offset + size;
  if (l.offset > tables.max_offset) tables.max_offset = l.offset;
  if (debug_mask & DEBUG_VARS) printf("auto\nmax_offset=%ld\n", static_cast<long>(tables.max_offset));
}

// Parameters narrower than int are pushed as int unless short pushes exist.
// A stack parameter's offset is negative so that it never looks like a frame
// slot: the parameter at area position n gets -(n + 1), which the code
// generator turns back into its place above the return address.
void place_in_parameter_area(var_desc *v) {
  int64_t size = size_of(v->vtyp);
  int c = v->vtyp ? type_code_of(v->vtyp->flags) : T_INT;
  if ((c == T_CHAR || c == T_SHORT) && !short_push) size = sizetab[T_INT];
  int64_t offset = round_up(tables.parameter_offset, align_arguments);
  v->offset = -(offset + 1);
  tables.parameter_offset = offset + size;
  if (debug_mask & DEBUG_VARS) printf("parameter\n");
}

void reserve_type_register(var_desc *v, int word) {
  if (!v->vtyp || !v->vtyp->reg || is_function(v->vtyp)) return;
  if (word & (ADD_VAR_PARAMETER | ADD_VAR_REG_PARAMETER)) return;
  if (v->storage_class == SC_TYPEDEF || v->storage_class == SC_STRANGE) return;
  v->reg = v->vtyp->reg;
  reserve_register(v->reg);
}

}  // namespace

void make_visible_here(var_desc *v) {
  if (nesting <= 0 || !v->identifier[0]) return;
  current_level().first_of_name.emplace(v->identifier, v);
}

var_desc *add_var(const char *name, type_desc *type, int storage_class, InitEntry *initializer) {
  int sc = storage_class & ADD_VAR_CLASS_MASK;
  // The trace shows the storage class alone, not the word's extra bits.
  if (debug_mask & DEBUG_VARS) printf("add_var(): %s\nstorage_class=%d\n", name, sc);
  level_state &l = current_level();
  var_desc *v = new_var_record(nesting, static_cast<int>(current_token_line), current_token_file, nullptr);
  int length = static_cast<int>(std::strlen(name));
  v->identifier = sc == SC_EXTERN ? add_file_identifier(name, length) : add_identifier(name, length);
  v->storage_class = sc;
  v->vtyp = type;
  v->clist = initializer;
  if (storage_class & ADD_VAR_ASSIGNED) v->flags |= V_ASSIGNED;
  if (storage_class & ADD_VAR_REG_PARAMETER) v->flags |= V_REG_PARAMETER;
  if (sc == SC_EXTERN) {
    enter_external(v);
    mark_format_functions(v);
  } else {
    append(l.vars, v);
    l.first_of_name.emplace(v->identifier, v);
  }
  if (sc == SC_STATIC) v->offset = new_label();
  if (sc == SC_AUTO || sc == SC_REGISTER) {
    if ((storage_class & ADD_VAR_PARAMETER) && !(storage_class & ADD_VAR_REG_PARAMETER))
      place_in_parameter_area(v);
    else
      place_in_frame(v);
  }
  bool object = sc >= SC_AUTO && sc <= SC_EXTERN;
  if (object && has_dynamic_size(type) && symbol_hook.vla_declared) symbol_hook.vla_declared(v);
  reserve_type_register(v, storage_class);
  return v;
}
