// Redeclarations: compatibility of types, the checks of a name declared again
// in the same scope or with external linkage, and the merging of compatible
// declarations into the existing variable.
#include <cstring>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

namespace {

constexpr int QUALIFIERS = Q_CONST | Q_VOLATILE | Q_RESTRICT;
constexpr int COMPARED_FLAGS = TYPE_MASK | Q_UNSIGNED | Q_BOOL | QUALIFIERS;

bool is_function(const type_desc *t) { return type_code_of(t->flags) == T_FUNCTION; }

bool has_prototype(const type_desc *f) { return f->exact && f->exact->count > 0; }

// An enumeration counts as int.
int comparable_flags(int flags, int mask) {
  int f = flags & mask;
  if (type_code_of(f) == T_ENUM) f = (f & ~TYPE_MASK) | T_INT;
  return f;
}

bool same_parameters(const struct_desc *a, const struct_desc *b) {
  if (a->count != b->count) return false;
  for (int i = 0; i < a->count; ++i) {
    const type_desc *x = a->members[i].type, *y = b->members[i].type;
    if (!x || !y) return x == y;
    // Top-level qualifiers of parameters do not count.
    if (comparable_flags(x->flags, COMPARED_FLAGS & ~QUALIFIERS) != comparable_flags(y->flags, COMPARED_FLAGS & ~QUALIFIERS))
      return false;
    if (!compatible_types(x->next, y->next) && (x->next || y->next)) return false;
    if (is_struct_or_union_code(type_code_of(x->flags)) && x->exact != y->exact) return false;
  }
  return true;
}

bool same_nodes(const type_desc *a, const type_desc *b) {
  int c = type_code_of(a->flags);
  if (is_pointer_code(c) && is_pointer_code(type_code_of(b->flags))) {
    // Pointer kinds follow attributes that a redeclaration may leave out.
    return (a->flags & (COMPARED_FLAGS & ~TYPE_MASK)) == (b->flags & (COMPARED_FLAGS & ~TYPE_MASK));
  }
  if (comparable_flags(a->flags, COMPARED_FLAGS) != comparable_flags(b->flags, COMPARED_FLAGS)) return false;
  if (c == T_ARRAY && a->size && b->size && a->size != b->size) return false;
  if (is_struct_or_union_code(c) && a->exact != b->exact) return false;
  if (c == T_FUNCTION && has_prototype(a) && has_prototype(b) && !same_parameters(a->exact, b->exact)) return false;
  return true;
}

// ---- attributes ----------------------------------------------------------------
char *join_texts(const char *old_text, const char *new_text) {
  std::string joined = old_text ? old_text : "";
  joined += new_text;
  return mystrdup(joined.c_str());
}

const char *text_or_empty(const char *s) { return s ? s : ""; }

void merge_vattr(var_desc *v, const std::string &vattr) {
  if (vattr.empty()) return;
  const char *old_text = text_or_empty(v->vattr);
  if (strcmp(old_text, vattr.c_str()) == 0) return;
  if (old_text[0]) error(370, v->identifier, old_text, vattr.c_str());
  else error(371, v->identifier, vattr.c_str());
  char *joined = join_texts(v->vattr, vattr.c_str());
  myfree(v->vattr);
  v->vattr = joined;
}

void merge_target_attributes(var_desc *v, int tattr) {
  int differing = v->tattr ^ tattr;
  for (int i = 0; i < TARGET_ATTRIBUTE_COUNT; ++i)
    if (differing & (1 << i)) error(228, v->identifier, target_attribute_names[i]);
  v->tattr |= tattr;
}

void merge_type_attr(type_desc *old_type, const type_desc *new_type) {
  if (!new_type->attr || !new_type->attr[0]) return;
  const char *old_text = text_or_empty(old_type->attr);
  if (strcmp(old_text, new_type->attr) == 0) return;
  char *joined = join_texts(old_type->attr, new_type->attr);
  myfree(old_type->attr);
  old_type->attr = joined;
}

// ---- merging ---------------------------------------------------------------------
// Completes the old type from the new one: a prototype for an old-style
// declaration, sizes for incomplete arrays.  Takes ownership of `t`.
void merge_types(var_desc *v, type_desc *t) {
  type_desc *old_type = v->vtyp;
  if (is_function(old_type) && is_function(t) && !has_prototype(old_type) && has_prototype(t)) {
    merge_type_attr(t, old_type);
    v->vtyp = t;
    freetyp(old_type);
    return;
  }
  for (type_desc *a = old_type, *b = t; a && b; a = a->next, b = b->next)
    if (type_code_of(a->flags) == T_ARRAY && a->size == 0) a->size = b->size;
  merge_type_attr(old_type, t);
  freetyp(t);
}

bool storage_classes_agree(int old_sc, int new_sc, int written_sc, bool function) {
  if (old_sc == new_sc) return true;
  // `extern` and functions without storage class take the earlier linkage
  // (as does a function declared `static` in a block, which is extern there).
  bool takes_linkage = written_sc == SC_EXTERN || (function && (written_sc == 0 || written_sc == SC_STATIC));
  return old_sc == SC_STATIC && new_sc == SC_EXTERN && takes_linkage;
}

var_desc *file_static(const char *name) {
  var_desc *v = find_file_scope_var(name);
  return v && v->storage_class == SC_STATIC ? v : nullptr;
}

void note_definition_kind(var_desc *v, int written_sc, bool defining) {
  if (is_function(v->vtyp) || v->storage_class == SC_TYPEDEF || v->nesting > 0) return;
  if (defining) return;
  if (written_sc != SC_EXTERN && !(v->flags & V_DEFINED)) v->flags |= V_TENTATIVE;
}

// The checks and merge for a name declared again.
var_desc *redeclare(var_desc *old, type_desc *t, int sc, const DeclSpec &ds, bool defining) {
  const char *name = old->identifier;
  if (old->storage_class == SC_TYPEDEF || sc == SC_TYPEDEF) {
    bool same = old->storage_class == sc && compatible_types(old->vtyp, t);
    if (!(same && c11_mode)) error(226, name);
    freetyp(t);
    return old;
  }
  if (current_nesting() > 0 && sc != SC_EXTERN && old->nesting == current_nesting() && !is_function(t)) {
    error(27, name);
    freetyp(t);
    return old;
  }
  if (!compatible_types(old->vtyp, t)) {
    if (is_function(t) && !is_function(old->vtyp)) error(361, name);
    else error(68, name);
    freetyp(t);
  } else {
    merge_types(old, t);
  }
  if (!storage_classes_agree(old->storage_class, sc, ds.storage_class, is_function(old->vtyp))) error(28, name);
  merge_vattr(old, ds.vattr);
  merge_target_attributes(old, ds.tattr);
  note_definition_kind(old, ds.storage_class, defining);
  return old;
}

bool ends_with(const char *text, const std::string &tail) {
  size_t n = text ? strlen(text) : 0;
  return n >= tail.size() && tail.compare(0, tail.size(), text + n - tail.size()) == 0;
}

// The __attr of the specifiers is on the base type already (base_type_of);
// a function carries it as well, where its function attributes are read.
// The __reg of the specifiers goes with the declared type.
void apply_type_attributes(type_desc *t, const DeclSpec &ds) {
  if (!ds.attr.empty() && is_function(t) && !ends_with(t->attr, ds.attr)) {  // not a function typedef's own node
    char *joined = join_texts(t->attr, ds.attr.c_str());
    myfree(t->attr);
    t->attr = joined;
  }
  if (ds.reg && !is_function(t)) t->reg = ds.reg;
}

void apply_variable_attributes(var_desc *v, const DeclSpec &ds) {
  if (!ds.vattr.empty()) v->vattr = mystrdup(ds.vattr.c_str());
  v->tattr = ds.tattr;
}

}  // namespace

namespace decl_detail {

bool compatible_types(const type_desc *a, const type_desc *b) {
  for (; a && b; a = a->next, b = b->next)
    if (!same_nodes(a, b)) return false;
  return a == nullptr && b == nullptr;
}

var_desc *declare(const char *name, type_desc *t, int sc, const DeclSpec &ds, bool defining) {
  apply_type_attributes(t, ds);
  var_desc *old = find_var_here(name);
  if (!old && (sc == SC_EXTERN || (current_nesting() == 0 && sc == SC_STATIC))) {
    old = find_external(name);
    // In a block, extern names a file-scope static of that name when there is
    // one (its linkage is internal).
    if (!old && sc == SC_EXTERN && current_nesting() > 0) old = file_static(name);
    // A block's extern declaration hides outer blocks' variables of the name.
    if (old && sc == SC_EXTERN) make_visible_here(old);
  }
  if (old) {
    // Declared in this unit too (cross-module mode): no longer hidden.
    old->flags &= ~static_cast<uint64_t>(V_EARLIER_UNIT);
    return redeclare(old, t, sc, ds, defining);
  }
  var_desc *v = add_var(name, t, sc, nullptr);
  if (sc == SC_EXTERN) make_visible_here(v);
  apply_variable_attributes(v, ds);
  attach_pragma_section(v);  // the section of a "#pragma section" in force
  note_definition_kind(v, ds.storage_class, defining);
  return v;
}

}  // namespace decl_detail
