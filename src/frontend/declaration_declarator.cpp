// Declarators and abstract declarators: pointers with their qualifiers and
// attributes, grouping parentheses, array dimensions (constant or variable
// length) and parameter lists.  Nested parentheses are read with an explicit
// stack, so deep nesting costs no recursion.
#include <cstring>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/messages.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

namespace {

// ---- parameters of the declared function ------------------------------------------
struct parameter_list {
  struct_desc *exact = nullptr;      // the function type's list (nullptr: identifier list)
  std::vector<ParamEntry> entries;
  bool old_style = false;
};

struct parameter_state {
  std::vector<parameter_list> pending;  // lists read by the current outermost declarator
  parameter_list last;                  // of the function declared last
  int depth = 0;                        // declarator nesting (parameters inside parameters)
  int prototype_depth = 0;              // open parameter lists
};
parameter_state params;

// Parameter names are file-level identifier strings; nothing to free.
void free_entries(std::vector<ParamEntry> &entries) { entries.clear(); }

char *file_name_copy(const char *name) { return add_file_identifier(name, static_cast<int>(strlen(name))); }

void clear_pending() {
  for (parameter_list &l : params.pending) free_entries(l.entries);
  params.pending.clear();
}

// Keeps the parameters of the function that the finished declarator declares.
void settle_parameters(const type_desc *t, bool function_seen) {
  if (!function_seen) {
    clear_pending();
    return;
  }
  free_entries(params.last.entries);
  params.last = parameter_list{};
  for (size_t i = params.pending.size(); i-- > 0;) {
    parameter_list &l = params.pending[i];
    bool match = t && type_code_of(t->flags) == T_FUNCTION && t->exact == l.exact;
    if (match) {
      params.last = std::move(l);
      l.entries.clear();
      break;
    }
  }
  clear_pending();
}

// ---- declarator pieces -------------------------------------------------------------
struct pointer_piece {
  int qualifiers;
  std::string attr;
};

// One suffix: an array dimension or a parameter list, kept as the type node
// it will become (its `next` filled when the type is built).
struct suffix_piece {
  type_desc *node;
};

struct declarator_level {
  std::vector<pointer_piece> pointers;
  std::vector<suffix_piece> suffixes;
};

void read_pointers(declarator_level &level) {
  while (accept(tok_star)) {
    pointer_piece p{0, {}};
    for (;;) {
      if (at_name("const")) p.qualifiers |= Q_CONST;
      else if (at_name("volatile")) p.qualifiers |= Q_VOLATILE;
      else if (c99_mode && at_name("restrict")) p.qualifiers |= Q_RESTRICT;
      else if (at_name("__attr")) {
        advance();
        expect(tok_lparen, 151);
        while (at_kind(tok_string)) {
          if (!p.attr.empty()) p.attr += ';';
          p.attr += string_literal_text();
          advance();
        }
        expect(tok_rparen, 59);
        continue;
      } else break;
      advance();
    }
    level.pointers.push_back(p);
  }
}

// Whether the `(` at the current token opens a grouping (not a parameter list).
bool parenthesis_groups() {
  Token open;
  save_token(open);
  next_token();
  skip_white();
  bool groups = !end_of_input && !at_kind(tok_rparen) && !at_kind(tok_ellipsis) && !starts_declaration(true) &&
                (at_kind(tok_star) || at_kind(tok_lparen) || at_kind(tok_lbracket) || at_identifier());
  // An identifier after `(` names the declared object only when it is no
  // typedef name (that case is a parameter list) and no parameter name of an
  // identifier list, which only follows a declared name.
  push_back(open);
  return groups;
}

// ---- array dimensions --------------------------------------------------------------
// Skips C99 qualifiers and `static` inside the brackets of a parameter array.
void skip_array_qualifiers() {
  while (at_name("static") || at_name("const") || at_name("volatile") || (c99_mode && at_name("restrict"))) advance();
}

type_desc *array_suffix() {
  advance();  // `[`
  skip_array_qualifiers();
  type_desc *node = new_type(T_ARRAY, nullptr);
  if (accept(tok_rbracket)) return node;
  if (at_kind(tok_star)) {
    // `[*]`: a variable-length array of unspecified size (prototypes only).
    Token star;
    save_token(star);
    next_token();
    skip_white();
    bool unspecified = at_kind(tok_rbracket);
    push_back(star);
    if (unspecified) {
      advance();
      advance();
      return node;
    }
  }
  read_array_size(node);
  expect(tok_rbracket, 62);
  return node;
}

// ---- parameter lists --------------------------------------------------------------
// Parameter types: arrays become pointers to their element, functions
// pointers to functions.
type_desc *adjusted_parameter_type(type_desc *t) {
  int c = type_code_of(t->flags);
  if (c == T_ARRAY) {
    type_desc *element = t->next;
    t->next = nullptr;
    int quals = t->flags & (Q_CONST | Q_VOLATILE | Q_RESTRICT);
    char *attr = t->attr;
    t->attr = nullptr;
    freetyp(t);
    type_desc *p = new_type(pointer_kind_of_type(element) | quals, element);
    p->attr = attr;
    return p;
  }
  if (c == T_FUNCTION) return new_type(pointer_kind_of_type(t), t);
  return t;
}

struct list_reader {
  parameter_list list;
  std::vector<struct_member> members;
  bool prototype = false;
  bool variadic = false;
  bool void_seen = false;
  bool void_reported = false;
};

// Named parameters are visible in the rest of the list (sizes of
// variable-length array parameters); they count as used and assigned so that
// closing the scope does not warn about them.
void declare_in_prototype_scope(const char *name, const type_desc *t) {
  if (find_var_here(name)) return;
  var_desc *v = add_var(name, clone_typ(t), SC_AUTO | ADD_VAR_ASSIGNED, nullptr);
  v->flags |= V_USED | V_ASSIGNED;
}

// "void not the only function argument", once per list.
void report_void(list_reader &r) {
  if (!r.void_reported) error(22);
  r.void_reported = true;
}

void parameter_declaration(list_reader &r) {
  if (!r.list.entries.empty() && !r.prototype) error(63);
  r.prototype = true;
  DeclSpec ds;
  decl_specifiers(ds);
  if (ds.storage_class && ds.storage_class != SC_REGISTER) error(21);
  char name[IDENTIFIER_BUFFER_SIZE] = "";
  type_desc *t = declarator(base_type_of(ds), name);
  freetyp(ds.type);
  // A named void is no parameter either (it cannot hold an argument).
  if (type_code_of(t->flags) == T_VOID && t->next == nullptr) {
    if (!r.list.entries.empty() || !at_kind(tok_rparen)) report_void(r);
    r.void_seen = true;
    freetyp(t);
    return;
  }
  if (r.void_seen) report_void(r);
  t = adjusted_parameter_type(t);
  if (ds.reg) {
    t->reg = ds.reg;
    if (!register_usable(ds.reg, t->flags, 0)) error(217, regnames[ds.reg]);
  }
  if (name[0]) declare_in_prototype_scope(name, t);
  struct_member m{};
  m.identifier = name[0] ? mystrdup(name) : empty_identifier;
  m.type = t;
  m.align = type_align(t);
  m.bit_offset = -1;
  m.bit_width = -1;
  m.reg = ds.reg;
  r.members.push_back(m);
  r.list.entries.push_back(ParamEntry{file_name_copy(name), t, ds.storage_class == SC_REGISTER ? SC_REGISTER : 0, ds.reg});
}

void identifier_parameter(list_reader &r) {
  if (r.prototype) error(63);
  char name[IDENTIFIER_BUFFER_SIZE];
  copy_identifier(name, true);
  advance();
  r.list.old_style = true;
  r.list.entries.push_back(ParamEntry{file_name_copy(name), nullptr, 0, 0});
}

// One entry of the list; false when the list cannot go on.
bool list_entry(list_reader &r) {
  if (at_kind(tok_ellipsis)) {
    if (r.list.old_style || r.list.entries.empty() || r.void_seen) error(221);
    else r.variadic = true;
    advance();
    return false;
  }
  if (starts_declaration(true)) {
    parameter_declaration(r);
    return true;
  }
  if (at_identifier()) {
    identifier_parameter(r);
    return true;
  }
  error(20);
  return false;
}

// Builds the parameter record of the function type.
struct_desc *parameter_record(list_reader &r) {
  bool end_mark = r.prototype && !r.variadic;  // a prototype without `...` ends with void
  int count = static_cast<int>(r.members.size()) + (end_mark ? 1 : 0);
  if (!r.prototype) count = 0;
  struct_desc *sd = new_struct_desc(count);
  for (size_t i = 0; i < r.members.size() && r.prototype; ++i) sd->members[i] = r.members[i];
  if (end_mark) {
    struct_member &v = sd->members[count - 1];
    v.identifier = empty_identifier;
    v.type = new_type(T_VOID, nullptr);
    v.align = 1;
  }
  if (!r.prototype)
    for (struct_member &m : r.members)
      if (m.identifier != empty_identifier) myfree(m.identifier);
  return sd;
}

type_desc *function_suffix() {
  advance();  // `(`
  enter_prototype_scope();
  ++params.prototype_depth;
  list_reader r;
  bool reported = false;
  if (!at_kind(tok_rparen)) {
    while (list_entry(r)) {
      if (accept(tok_comma)) continue;
      if (!at_kind(tok_rparen)) {
        error(57);
        reported = true;
      }
      break;
    }
  }
  if (!accept(tok_rparen)) {
    if (!reported) error(59);
    // Resynchronise at the closing parenthesis of this list when it is near.
    int depth = 0;
    while (!end_of_input && !at_kind(tok_semicolon) && !at_kind(tok_lbrace)) {
      if (at_kind(tok_lparen)) ++depth;
      if (at_kind(tok_rparen) && depth-- == 0) {
        advance();
        break;
      }
      advance();
    }
  }
  --params.prototype_depth;
  leave_prototype_scope();
  type_desc *node = new_type(T_FUNCTION, nullptr);
  node->exact = parameter_record(r);
  enter_parameter_record(node->exact);
  r.list.exact = node->exact;
  params.pending.push_back(std::move(r.list));
  return node;
}

void read_suffixes(declarator_level &level) {
  for (;;) {
    if (at_kind(tok_lbracket)) level.suffixes.push_back({array_suffix()});
    else if (at_kind(tok_lparen)) level.suffixes.push_back({function_suffix()});
    else break;
  }
}

// ---- building the type -------------------------------------------------------------
type_desc *wrap_pointer(type_desc *t, const pointer_piece &p) {
  type_desc *node = new_type(T_NPOINTER | p.qualifiers, t);
  if (!p.attr.empty()) node->attr = mystrdup(p.attr.c_str());
  return node;
}

// An array larger than the target can address gets one element, like an
// array of size 0, so that no size computed from it overflows.  Elements that
// are too large themselves were reported with their own type.
void check_array_size(type_desc *node) {
  const type_desc *element = node->next;
  if (node->dsize || node->size <= 0 || has_dynamic_size(element)) return;
  int64_t element_size = type_size(element);
  if (element_size <= 0 || element_size > target_max_object_size) return;
  if (node->size > target_max_object_size / element_size) {
    error(MSG_OBJECT_TOO_LARGE);
    node->size = 1;
  }
}

type_desc *wrap_suffix(type_desc *t, type_desc *node) {
  int c = type_code_of(node->flags);
  int inner = type_code_of(t->flags);
  if (c == T_FUNCTION && (inner == T_ARRAY || inner == T_FUNCTION)) error(25);
  node->next = t;
  if (c == T_ARRAY) check_array_size(node);
  return node;
}

// Types are walked recursively further on (sizes, comparisons, printing), so a
// declarator may derive no more levels than an expression may nest; the base
// type's own levels (a typedef) count as well.
constexpr int MAX_TYPE_LEVELS = 3000;

void check_type_levels(const type_desc *base, const std::vector<declarator_level> &levels) {
  size_t count = 0;
  for (const type_desc *t = base; t; t = t->next) count++;
  for (const declarator_level &level : levels) count += level.pointers.size() + level.suffixes.size();
  if (count > MAX_TYPE_LEVELS) error(MSG_EXPRESSION_TOO_DEEP, MAX_TYPE_LEVELS);
}

type_desc *build(type_desc *base, std::vector<declarator_level> &levels, bool *function_seen) {
  check_type_levels(base, levels);
  type_desc *t = base;
  for (declarator_level &level : levels) {
    for (const pointer_piece &p : level.pointers) t = wrap_pointer(t, p);
    for (size_t i = level.suffixes.size(); i-- > 0;) {
      if (type_code_of(level.suffixes[i].node->flags) == T_FUNCTION) *function_seen = true;
      t = wrap_suffix(t, level.suffixes[i].node);
    }
  }
  return t;
}

}  // namespace

type_desc *declarator(type_desc *base, char *name_buffer) {
  name_buffer[0] = 0;
  if (params.depth == 0) clear_pending();
  ++params.depth;
  std::vector<declarator_level> levels(1);
  for (;;) {
    read_pointers(levels.back());
    if (!at_kind(tok_lparen) || !parenthesis_groups()) break;
    advance();
    levels.emplace_back();
  }
  if (at_identifier() && !starts_declaration(false)) {
    copy_identifier(name_buffer, true);
    advance();
  }
  for (size_t i = levels.size(); i-- > 0;) {
    read_suffixes(levels[i]);
    if (i > 0) expect(tok_rparen, 59);
  }
  // Outermost level first: its constructors wrap the base type.
  bool function_seen = false;
  type_desc *t = build(base, levels, &function_seen);
  resolve_pointer_kinds(t);
  --params.depth;
  if (params.depth == 0) settle_parameters(t, function_seen);
  return t;
}

bool decl_detail::in_prototype_scope() { return params.prototype_depth > 0; }

int last_parameter_count() { return static_cast<int>(params.last.entries.size()); }
ParamEntry *last_parameters() { return params.last.entries.empty() ? nullptr : params.last.entries.data(); }
bool last_parameters_old_style() { return params.last.old_style; }

void reset_declarator_state() {
  clear_pending();
  free_entries(params.last.entries);
  params = parameter_state{};
}
