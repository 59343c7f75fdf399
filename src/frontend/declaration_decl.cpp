// One declaration or function definition: specifiers, storage-class defaults
// of each scope, the declarators with their initializers, the checks of a
// finished declarator, and the hand-off of function bodies.
#include <cstdio>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/messages.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

function_definition_fn function_definition_hook = nullptr;

namespace {

constexpr int MSG_ILLEGAL_KEYWORD = 216;

bool is_function(const type_desc *t) { return type_code_of(t->flags) == T_FUNCTION; }

// Declarations without declarator: tags alone are fine, anything else is not.
void declaration_without_declarator(const DeclSpec &ds, bool external) {
  bool has_type = ds.type || type_code_of(ds.typf) != 0;
  if (ds.storage_class || (has_type && !ds.tagged_type)) error(36);
  else if (!has_type) error(369);
  end_declaration_at(external);
}

// Storage class of the specifiers after the scope rules; reports the
// conversions.  Returns false when the declaration cannot go on.
bool settle_specifiers(DeclSpec &ds, int context) {
  int level = current_nesting();
  int &sc = ds.storage_class;
  ds.written_storage_class = sc;
  if (context == DECL_FOR_CLAUSE && (sc == SC_STATIC || sc == SC_EXTERN || sc == SC_TYPEDEF)) {
    error(299);
    sc = SC_AUTO;
  }
  if (level == 0 && (sc == SC_AUTO || sc == SC_REGISTER)) {
    error(66);
    sc = SC_EXTERN;
  }
  if (!ds.type && type_code_of(ds.typf) == 0) {
    if (level > 1) {
      error(365);
      return false;
    }
    error(67);
    ds.typf |= T_INT;
  }
  return true;
}

bool has_attribute_text(const type_desc *t) {
  for (; t; t = t->next)
    if (t->attr && t->attr[0]) return true;
  return false;
}

// `extern` as written and kept (not the repair of `auto` at file scope, not
// an `extern` in a for clause that became `auto`).
bool written_extern(const DeclSpec &ds) {
  return ds.written_storage_class == SC_EXTERN && ds.storage_class == SC_EXTERN;
}

// `static f() = "text"`: a function whose body is inline assembly.
bool starts_inline_assembly(const DeclSpec &ds, const type_desc *t) {
  return is_function(t) && ds.storage_class == SC_STATIC && at_kind(tok_assign);
}

// The storage class one declarator gets.
int declarator_storage_class(const DeclSpec &ds, const type_desc *t) {
  int sc = ds.storage_class;
  if (sc == SC_TYPEDEF) return sc;
  if (is_function(t)) {
    // In a block a function is always extern; a file-scope static of the
    // name gives it internal linkage (declare() finds it).  An inline-
    // assembly function stays in its block: each use of the __asm macro
    // declares its own.
    if (current_nesting() > 0) return starts_inline_assembly(ds, t) ? SC_STATIC : SC_EXTERN;
    return sc ? sc : SC_EXTERN;
  }
  if (sc) return sc;
  return current_nesting() == 0 ? SC_EXTERN : SC_AUTO;
}

// Whether the declarator just read starts a function definition.
bool starts_definition(const type_desc *t) {
  if (!is_function(t)) return false;
  if (at_kind(tok_lbrace)) return true;
  return last_parameters_old_style() && starts_declaration(true);
}

void reject_function_body(var_desc *v, bool external) {
  fprintf(stderr, "error in line %d of \"%s\": function definitions are not supported yet (body of <%s> skipped)\n",
          diag_pos.token_line, diag_pos.token_file ? diag_pos.token_file : "", v && v->identifier ? v->identifier : "");
  diag.error_count++;
  while (!end_of_input && !at_kind(tok_lbrace)) advance();
  skip_braces(external);
}

// The string literals after `=` of a function: its body as assembly text.
void read_inline_assembly(var_desc *v) {
  std::string text;
  while (at_kind(tok_string)) {
    text += string_literal_text();
    advance();
  }
  function_info *fi = fi_of(v);
  myfree(fi->inline_asm);
  fi->inline_asm = mystrdup(text.c_str());
  v->flags |= V_DEFINED | V_USED;
}

void read_initializer(var_desc *v, int sc, bool explicit_extern) {
  if (is_function(v->vtyp) && sc == SC_STATIC && at_kind(tok_string)) {
    read_inline_assembly(v);
    return;
  }
  int level = current_nesting();
  if (sc == SC_TYPEDEF) error(114, v->identifier);
  else if (sc == SC_EXTERN && level > 0) error(207, v->identifier);
  else if (explicit_extern && level == 0) error(118, v->identifier);
  if (v->flags & V_DEFINED) error(30, v->identifier);
  bool automatic = level > 0 && (sc == SC_AUTO || sc == SC_REGISTER);
  InitEntry *list = initializer(v->vtyp, automatic);
  if (sc == SC_TYPEDEF || (sc == SC_EXTERN && level > 0)) {
    free_clist(list);
    return;
  }
  if (v->clist) free_clist(v->clist);
  v->clist = list;
  v->flags |= V_DEFINED;
  v->flags &= ~static_cast<uint64_t>(V_TENTATIVE);
  if (automatic && list) init_automatic(v);
}

bool is_incomplete_object(const type_desc *t) {
  int c = type_code_of(t->flags);
  if (c == T_VOID) return true;
  if (c == T_ARRAY) return t->size == 0 && !t->dsize;
  if (is_struct_or_union_code(c)) return !t->exact || !tag_complete(t->exact);
  return false;
}

// Step checks of a finished declarator without function body.
void check_object(var_desc *v, int sc, bool initialized, bool explicit_extern) {
  if (is_function(v->vtyp) || sc == SC_TYPEDEF) return;
  int level = current_nesting();
  bool needs_storage = sc == SC_AUTO || sc == SC_REGISTER || (sc == SC_STATIC && level > 0) || initialized;
  if ((v->vtyp->flags & Q_CONST) && !initialized && !explicit_extern && !v->clist) error(119, v->identifier);
  if (needs_storage && is_incomplete_object(v->vtyp)) error(202, v->identifier);
  if (has_dynamic_size(v->vtyp) && sc != SC_AUTO && sc != SC_REGISTER) error(315);
  // Static storage must fit where the target places it; a type larger than
  // any object was reported with the type.
  bool static_storage = !explicit_extern && (level == 0 || sc == SC_STATIC);
  if (static_storage && !is_incomplete_object(v->vtyp) && !has_dynamic_size(v->vtyp)) {
    int64_t size = type_size(v->vtyp);
    if (size <= target_max_object_size && size > static_object_limit(v)) error(MSG_OBJECT_TOO_LARGE);
  }
}

// One declarator with what follows it; false when the declaration ended
// (a function definition or an unrecoverable error).
bool one_declarator(DeclSpec &ds, bool external, bool *ended) {
  char name[IDENTIFIER_BUFFER_SIZE];
  type_desc *t = declarator(base_type_of(ds), name);
  if (!name[0]) {
    error(36);
    freetyp(t);
    return false;
  }
  if (ds.inline_flag && !is_function(t)) error(301);
  if (ds.noreturn_flag && !is_function(t)) error(MSG_ILLEGAL_KEYWORD, "_Noreturn");
  int sc = declarator_storage_class(ds, t);
  bool definition = starts_definition(t);
  bool initialized = !definition && at_kind(tok_assign);
  bool declared_before = definition && (find_var_here(name) || find_external(name));
  bool new_attributes = !ds.vattr.empty() || has_attribute_text(t);  // t may be merged away
  var_desc *v = declare(name, t, sc, ds, definition || initialized);
  // The merged texts are applied again only when this declaration adds to
  // them; otherwise their messages would come once per redeclaration.
  if (is_function(v->vtyp) && new_attributes) apply_function_attributes(v);
  if (is_function(v->vtyp) && ds.noreturn_flag) fi_of(v)->flags |= FI_NEVER_RETURNS;
  if (definition) {
    type_desc *declared = v->vtyp;
    note_definition_specifiers(ds.written_storage_class, ds.inline_flag, declared_before);
    if (function_definition_hook) function_definition_hook(v, declared);
    else reject_function_body(v, external);
    *ended = true;
    return false;
  }
  if (initialized) {
    advance();
    read_initializer(v, sc, written_extern(ds));
  }
  check_object(v, sc, initialized, written_extern(ds));
  return true;
}

// After a complete declaration whose `;` is missing: whether the current
// token can begin what may follow it (a declaration at file scope, a
// declaration or statement in a block, the rest of a for clause), so that
// parsing goes on there.
bool can_follow_declaration(bool external) {
  if (end_of_input || at_identifier()) return true;
  if (external) return false;
  return at_kind(tok_lbrace) || at_kind(tok_rbrace) || parse_expr_detail::starts_expression();
}

}  // namespace

void declaration(int context) {
  bool external = context == DECL_EXTERNAL;
  if (at_static_assertion()) {
    static_assertion(external);
    return;
  }
  DeclSpec ds;
  decl_specifiers(ds);
  if (at_kind(tok_semicolon)) {
    declaration_without_declarator(ds, external);
    freetyp(ds.type);
    return;
  }
  if (!settle_specifiers(ds, context)) {
    freetyp(ds.type);
    skip_declaration_rest(external);
    return;
  }
  bool ended = false, complete = true;
  for (;;) {
    if (!one_declarator(ds, external, &ended)) {
      complete = ended;
      break;
    }
    if (!accept(tok_comma)) break;
  }
  freetyp(ds.type);
  if (ended) return;
  if (at_kind(tok_semicolon)) {
    end_declaration_at(external);
    return;
  }
  error(54);
  if (complete && can_follow_declaration(external)) return;  // as if the `;` had been there
  if (complete) error(35);
  skip_declaration_rest(external);
}
