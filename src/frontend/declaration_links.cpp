// Where the declaration parser meets the symbol tables: typedef and tag
// lookup, tag declarations, prototype scopes.
#include <cstring>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "supp/types.h"

namespace decl_detail {

var_desc *lookup_typedef(const char *name) {
  var_desc *v = find_var(name, 0);
  return v && v->storage_class == SC_TYPEDEF ? v : nullptr;
}

int current_nesting() { return nesting; }

// In a block this includes the block's extern declarations; at file scope
// the external identifiers are searched too, of which only the file-level
// declarations count.
var_desc *find_var_here(const char *name) {
  if (nesting < 0) return nullptr;
  var_desc *v = find_var(name, nesting);
  if (nesting > 0) return v;
  return v && v->nesting == nesting ? v : nullptr;
}

var_desc *find_external(const char *name) { return find_ext_var(name); }

struct_desc *find_tag(const char *name, bool this_level_only) {
  if (nesting < 0) return nullptr;
  return find_struct(name, this_level_only ? nesting : 0);
}

void enter_tag(const char *name, struct_desc *sd) { add_si(name, sd); }

struct_desc *new_tag_declaration(int kind) { return add_sd(new_struct_desc(0), kind); }

int tag_kind(const struct_desc *sd) { return sd_kind(sd); }
bool tag_complete(const struct_desc *sd) { return sd_complete(sd); }
void mark_tag_complete(struct_desc *sd) { set_sd_complete(sd); }

void enter_parameter_record(struct_desc *sd) {
  add_sd(sd, T_FUNCTION);
  set_sd_complete(sd);
}

void enter_prototype_scope() { enter_prototype_block(); }
void leave_prototype_scope() { leave_prototype_block(); }

}  // namespace decl_detail
