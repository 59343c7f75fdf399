// Release of what a block owned: variables (with the warnings about unused
// and unassigned automatics), tags, structure declarations and identifier
// strings.
#include <cstdio>

#include "frontend/declaration_symbols.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace symbols_detail;

namespace {

// Frees chains of variables, tags, identifier strings and structure declarations. Variables go
// through free_var, which first warns about unused or unassigned automatics and then releases what
// the record owns. Identifiers are not freed with their variable or tag because they belong to a
// level's name chain, so free_names has to run after free_var and release_tags.
constexpr int64_t DEBUG_VARS = 2;
constexpr int MSG_NEVER_ASSIGNED = 64;
constexpr int MSG_NEVER_USED = 65;
const char *const PROTOTYPE_ONLY = "<prototype-only>";

void warn_about_use(const var_desc *v) {
  bool automatic = v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER;
  // A variable whose address was taken is skipped, since it can be read or written through a
  // pointer.
  if (!automatic || !v->identifier[0] || (v->flags & V_ADDRESS_TAKEN)) return;
  if (!v->vtyp || !is_scalar_code(type_code_of(v->vtyp->flags))) return;
  // The two tests are independent: a local that is assigned but never read gets only the second
  // message.
  if (!(v->flags & V_ASSIGNED)) error(MSG_NEVER_ASSIGNED, v->identifier);
  if (!(v->flags & V_USED)) error(MSG_NEVER_USED, v->identifier);
}

void free_function_info(var_desc *v) {
  if (!v->fi) return;
  if (debug_mask & DEBUG_VARS) printf("free_fi of function %s\n", v->identifier);
  free_fi(v->fi);
  v->fi = nullptr;
  if (debug_mask & DEBUG_VARS) printf("end free_fi of function %s\n", v->identifier);
}

void free_one_var(var_desc *v) {
  if (!v->identifier || (!v->identifier[0] && v->identifier != empty_identifier)) ierror(0);
  warn_about_use(v);
  if (debug_mask & DEBUG_VARS) printf("free_var %s, pri=%d\n", v->identifier, v->priority);
  freetyp(v->vtyp);
  free_function_info(v);
  if (v->clist && symbol_hook.free_clist) symbol_hook.free_clist(v->clist);
  myfree(v->vattr);
  myfree(v);
}

void free_members(struct_desc *sd) {
  for (int i = 0; i < sd->count; ++i) {
    struct_member &m = sd->members[i];
    freetyp(m.type);
    if (m.identifier != empty_identifier) myfree(m.identifier);
  }
  myfree(sd->members);
}

}  // namespace

void report_variable_use(var_desc *list) {
  for (var_desc *v = list; v; v = v->next) {
    warn_about_use(v);
    // Setting both flags silences warn_about_use when free_var reaches the variable later.
    v->flags |= V_USED | V_ASSIGNED;
  }
}

void free_var(var_desc *list) {
  while (list) {
    var_desc *next = list->next;
    free_one_var(list);
    list = next;
  }
}

namespace symbols_detail {

// The declarations outlive their tags: they keep a placeholder name.
void release_tags(chain<TagEntry> &tags) {
  for (TagEntry *t = tags.first; t;) {
    TagEntry *next = t->next;
    auto it = tables.sds.find(t->declaration);
    // The recorded tag points into the level's name chain, so it is redirected to a constant
    // before free_names releases that text.
    if (it != tables.sds.end()) it->second.tag = PROTOTYPE_ONLY;
    myfree(t);
    t = next;
  }
  tags = {};
}

void free_names(chain<NameEntry> &names) {
  for (NameEntry *n = names.first; n;) {
    NameEntry *next = n->next;
    myfree(n->text);
    myfree(n);
    n = next;
  }
  names = {};
}

void free_struct_declarations(chain<struct_desc> &sds) {
  for (struct_desc *sd = sds.first; sd;) {
    struct_desc *next = sd->next;
    free_members(sd);
    // The side record is keyed by address and must go too, or a later declaration allocated at the
    // same address would find stale data.
    tables.sds.erase(sd);
    myfree(sd);
    sd = next;
  }
  sds = {};
}

}  // namespace symbols_detail
