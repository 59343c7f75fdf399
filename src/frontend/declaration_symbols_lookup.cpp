// Lookup of variables and tags, structure declarations and their tags, and
// the external identifiers with their optional hash table.
#include <cstdio>
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/hash.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace symbols_detail;

namespace {

// Resolves names against the shared symbol tables and keeps a side record for each structure
// declaration entered. Tags and variables are looked up through per-level indexes, from the
// current nesting level outwards; a variable search allowed to reach level 0 then falls back to
// the external identifiers, a list with an optional hash table in front. Kind, completeness and
// tag name live in a map keyed by the declaration's address, so add_sd must run before the setters
// can record anything.
constexpr int64_t DEBUG_BLOCKS = 1;

bool same_name(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

// Yields nullptr for a declaration that was never entered; the getters then return a neutral
// default and the setters do nothing.
sd_info *info_of(const struct_desc *sd) {
  auto it = tables.sds.find(sd);
  return it == tables.sds.end() ? nullptr : &it->second;
}

var_desc *search_external_list(const char *name) {
  for (var_desc *v = tables.externals.first; v; v = v->next)
    if (same_name(v->identifier, name)) return v;
  return nullptr;
}

}  // namespace

// ---- structure declarations and tags ------------------------------------------------

struct_desc *add_sd(struct_desc *sd, int kind) {
  append(current_level().sds, sd);
  // Assignment, not insertion, so a stale record under a reused address is overwritten.
  tables.sds[sd] = sd_info{kind, false, ""};
  return sd;
}

int sd_kind(const struct_desc *sd) {
  const sd_info *i = info_of(sd);
  return i ? i->kind : 0;
}

bool sd_complete(const struct_desc *sd) {
  const sd_info *i = info_of(sd);
  return i && i->complete;
}

void set_sd_complete(struct_desc *sd) {
  if (sd_info *i = info_of(sd)) i->complete = true;
}

void set_sd_negative_enumerator(struct_desc *sd) {
  if (sd_info *i = info_of(sd)) i->negative_enumerator = true;
}

bool sd_negative_enumerator(const struct_desc *sd) {
  const sd_info *i = info_of(sd);
  return i && i->negative_enumerator;
}

const char *sd_tag_name(const struct_desc *sd) {
  const sd_info *i = info_of(sd);
  return i ? i->tag : "";
}

void add_si(const char *name, struct_desc *sd) {
  level_state &l = current_level();
  auto *t = static_cast<TagEntry *>(mymalloc(sizeof(TagEntry)));
  t->name = add_identifier_at(nesting, name, std::strlen(name));
  t->declaration = sd;
  append(l.tags, t);
  // The key views the level's own copy in t->name, since the caller's buffer may be a local array.
  // emplace leaves an existing key alone, so the oldest entry of a name keeps winning.
  l.first_of_tag.emplace(t->name, t);
  if (sd_info *i = info_of(sd)) i->tag = t->name;
  if (debug_mask & DEBUG_BLOCKS) printf("add_si %s (nesting=%d)->%p\n", name, nesting, static_cast<void *>(sd));
}

struct_desc *find_struct(const char *name, int min_level) {
  if (min_level < 0) min_level = 0;
  for (int level = nesting; level >= min_level; --level) {
    const auto &index = tables.levels[level].first_of_tag;
    // A string_view must not be built from a null pointer, so a null name is looked up as the
    // empty one.
    auto found = index.find(name ? name : "");
    if (found == index.end()) continue;
    TagEntry *t = found->second;
    if (debug_mask & DEBUG_BLOCKS)
      printf("found tag <%s> at nesting %d->%p\n", name, level, static_cast<void *>(t->declaration));
    return t->declaration;
  }
  if (debug_mask & DEBUG_BLOCKS) printf("didn't find tag <%s>\n", name);
  return nullptr;
}

// ---- variables ------------------------------------------------------------------------

var_desc *find_var(const char *name, int min_level) {
  if (!name || !name[0]) return nullptr;
  // With nesting 2 and min_level 1, levels 2 and 1 are searched and the externals are not; with
  // min_level 0, level 0 and then the externals follow.
  for (int level = nesting; level >= min_level && level >= 0; --level) {
    const auto &index = tables.levels[level].first_of_name;
    if (auto found = index.find(name); found != index.end()) return found->second;
  }
  if (min_level > 0) return nullptr;
  var_desc *v = find_ext_var(name);
  // An external known only from an earlier unit is hidden here, while find_ext_var still returns
  // it.
  return v && !(v->flags & V_EARLIER_UNIT) ? v : nullptr;
}

var_desc *find_visible_var(const char *name) { return find_var(name, 0); }

var_desc *find_file_scope_var(const char *name) {
  if (!name || !name[0] || nesting < 0) return nullptr;
  const auto &index = tables.levels[0].first_of_name;
  auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

var_desc *find_ext_var(const char *name) {
  if (!name || !name[0]) return nullptr;
  if (tables.external_table) return static_cast<var_desc *>(find_name(tables.external_table, name));
  return search_external_list(name);
}

// ---- external identifiers ----------------------------------------------------------------

var_desc *external_variables() { return tables.externals.first; }

void mark_externals_from_earlier_unit() {
  for (var_desc *v = tables.externals.first; v; v = v->next)
    if (!(v->flags & V_LIBRARY)) v->flags |= V_EARLIER_UNIT;
}

void init_external_identifiers(int64_t hash_size) {
  free_hashtable(tables.external_table);
  // The size is remembered because reset_external_table rebuilds the table from it; zero or less
  // selects the linear search.
  tables.hash_size = hash_size > 0 ? hash_size : 0;
  tables.external_table = tables.hash_size ? new_hashtable(static_cast<size_t>(tables.hash_size)) : nullptr;
}

namespace symbols_detail {

// The table keeps the first variable of a name, as the linear search finds it.
void enter_external(var_desc *v) {
  // A second variable of the same name joins only the list, so both search paths return the first
  // one.
  if (tables.external_table && !find_name(tables.external_table, v->identifier))
    add_hashentry(tables.external_table, v->identifier, v);
  append(tables.externals, v);
}

// The entries point at the external variables, so none may outlast them; without a table there is
// nothing to empty.
void reset_external_table() {
  if (!tables.external_table) return;
  free_hashtable(tables.external_table);
  tables.external_table = new_hashtable(static_cast<size_t>(tables.hash_size));
}

}  // namespace symbols_detail
