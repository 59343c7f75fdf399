// Parsing initializers into sparse constant lists: braces and their
// elision, string literals for character arrays, C99 designators, constant,
// address-constant and run-time elements.
#include <cstdint>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/expr_node.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/messages.h"
#include "main/settings.h"
#include "supp/memory.h"
#include "supp/types.h"

init_counters init_stats;

using namespace decl_detail;

namespace {

// Messages of this file (numbers of the message table).
enum : int {
  MSG_NO_MEMBER = 23, MSG_DIMENSION_NOT_CONSTANT = 19, MSG_FUNCTION_INITIALIZED = 42,
  MSG_INVALID_ASSIGNMENT_TYPES = 39, MSG_INCOMPLETE_STRUCT = 43, MSG_INCOMPLETE_UNION = 44, MSG_EMPTY_INITIALIZATION = 45,
  MSG_NOT_CONSTANT = 46, MSG_MEMBER_NEEDS_IDENTIFIER = 53, MSG_RBRACE_EXPECTED = 56,
  MSG_RBRACKET_EXPECTED = 62, MSG_LBRACE_EXPECTED = 335, MSG_DESIGNATOR_RANGE = 354,
  MSG_ASSIGN_EXPECTED = 355, MSG_VLA_INITIALIZED = 358, MSG_FLEXIBLE_INITIALIZED = 359,
  MSG_EMPTY_INITIALIZER = 360,
};

bool allow_runtime_elements;
// An expression read ahead to decide whether a struct or union element is
// copied whole; the next scalar element takes it instead of parsing one.
ExprNode *pending_tree;
// Type and position selected by the last designator.
type_desc *designated_type;
int64_t designated_position;
// One level of a designator chain: the aggregate, the list of its elements
// and the position selected in it.  The initializers after a designated
// element continue in the innermost level (`.a[1] = 1, 2` sets a[2]).
struct designated_level {
  type_desc *type;
  InitEntry **list;
  int64_t position;
};
std::vector<designated_level> designator_path;

int code_of(const type_desc *t) { return type_code_of(t->flags); }
bool is_aggregate(const type_desc *t) {
  int c = code_of(t);
  return c == T_ARRAY || is_struct_or_union_code(c);
}
bool is_char_array(const type_desc *t) {
  return code_of(t) == T_ARRAY && t->next && code_of(t->next) == T_CHAR;
}
// Arrays that a string literal may initialize: character elements by a
// narrow string, the other integer elements (wchar_t) by a wide one.  Whether
// adjacent literals form a wide string shows only once all of them are read
// (one wide literal among them is enough), so any string literal is read as
// a candidate.
bool is_wide_array(const type_desc *t) {
  return code_of(t) == T_ARRAY && t->next && is_integer_code(code_of(t->next)) && code_of(t->next) != T_CHAR;
}
bool at_string_for(const type_desc *t) { return (is_char_array(t) || is_wide_array(t)) && at_kind(tok_string); }
bool is_wide_string(const ExprNode *string) { return code_of(string->ntyp->next) != T_CHAR; }
bool at_designator() { return c99_mode && (at_kind(tok_lbracket) || at_kind(tok_dot)); }

InitEntry *new_entry(int64_t index) {
  auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
  *e = InitEntry{};
  e->idx = index;
  return e;
}

void release_tree(ExprNode *tree) {
  if (tree && init_hooks.free_tree) init_hooks.free_tree(tree);
}

// Forgets what an entry held (a later initializer overrides an earlier one).
void clear_entry(InitEntry *e) {
  release_tree(e->tree);
  free_clist(e->other);
  e->tree = nullptr;
  e->other = nullptr;
  e->val = const_record{};
}

// find_or_insert starting at `hint` (an entry of the list) when the index
// lies beyond it: sequential elements are appended in constant time.
InitEntry *find_from(InitEntry **list, InitEntry *hint, int64_t index) {
  InitEntry **link = list;
  if (hint && hint->idx < index) link = &hint->next;
  while (*link && (*link)->idx < index) link = &(*link)->next;
  if (*link && (*link)->idx == index) return *link;
  InitEntry *e = new_entry(index);
  e->next = *link;
  *link = e;
  return e;
}

// The list whose elements are being read and its last entry touched: a
// designator into that list searches from there, so long runs of
// designated elements in increasing order stay linear.
InitEntry **hint_list;
InitEntry *hint_entry;

InitEntry *insert_with_hint(InitEntry **list, int64_t index) {
  bool hinted = list == hint_list;
  InitEntry *e = find_from(list, hinted ? hint_entry : nullptr, index);
  if (hinted) hint_entry = e;
  return e;
}

// ---- positions inside an aggregate ----------------------------------------------------

// Members that take part in initialization: every member but unnamed bit-fields.
bool initializable_member(const struct_member &m) {
  return !(m.bit_offset >= 0 && (!m.identifier || !*m.identifier));
}

// First initializable member at or after `pos` (count when none is left).
int64_t next_member(const type_desc *t, int64_t pos) {
  const struct_desc *sd = t->exact;
  while (pos < sd->count && !initializable_member(sd->members[pos])) ++pos;
  return pos;
}

bool aggregate_full(const type_desc *t, int64_t pos, int64_t elements) {
  switch (code_of(t)) {
    case T_ARRAY: return t->size > 0 && pos >= t->size;
    case T_UNION: return elements > 0 || next_member(t, pos) >= t->exact->count;
    default: return next_member(t, pos) >= t->exact->count;
  }
}

type_desc *element_type(const type_desc *t, int64_t pos) {
  return code_of(t) == T_ARRAY ? t->next : t->exact->members[pos].type;
}

bool is_flexible_member(const type_desc *t, int64_t pos) {
  if (code_of(t) != T_STRUCT) return false;
  const type_desc *m = t->exact->members[pos].type;
  return pos == t->exact->count - 1 && code_of(m) == T_ARRAY && m->size == 0 && !m->dsize;
}

// ---- recovery -----------------------------------------------------------------------------

// Skips to the `}` that closes the current list (left current) or a `;`.
void skip_to_closing_brace() {
  int depth = 0;
  while (!end_of_input) {
    if (at_kind(tok_lbrace) || at_kind(tok_lparen) || at_kind(tok_lbracket)) {
      ++depth;
    } else if (at_kind(tok_rbrace) || at_kind(tok_rparen) || at_kind(tok_rbracket)) {
      if (depth == 0) return;
      --depth;
    } else if (at_kind(tok_semicolon) && depth == 0) {
      return;
    }
    if (end_of_input) return;
    advance();
  }
}

// Consumes the `}` of a list, or reports it missing and recovers.
void close_brace() {
  if (accept(tok_rbrace)) return;
  error(MSG_RBRACE_EXPECTED);
  skip_to_closing_brace();
  accept(tok_rbrace);
}

// ---- elements -------------------------------------------------------------------------------

ExprNode *read_expression() {
  if (pending_tree) {
    ExprNode *t = pending_tree;
    pending_tree = nullptr;
    return t;
  }
  if (!init_hooks.parse) return nullptr;
  return init_hooks.parse();
}

// Skips one element that cannot be parsed (no expression parser linked in).
void skip_element() {
  int depth = 0;
  while (!end_of_input) {
    if (depth == 0 && (at_kind(tok_comma) || at_kind(tok_rbrace) || at_kind(tok_semicolon))) return;
    if (at_kind(tok_lparen) || at_kind(tok_lbracket) || at_kind(tok_lbrace)) ++depth;
    if (at_kind(tok_rparen) || at_kind(tok_rbracket) || at_kind(tok_rbrace)) --depth;
    if (end_of_input) return;
    advance();
  }
}

// Drops the element at the current token (or the expression read ahead).
void skip_one_element() {
  if (pending_tree) {
    release_tree(pending_tree);
    pending_tree = nullptr;
    return;
  }
  ExprNode *skipped = nullptr;
  if (!at_kind(tok_lbrace) && init_hooks.parse) skipped = init_hooks.parse();
  if (skipped) release_tree(skipped);
  else skip_element();
}

void count_constant(const type_desc *t) {
  ++init_stats.constant_count;
  init_stats.constant_size += type_size(t);
}
void count_runtime(const type_desc *t) {
  ++init_stats.runtime_count;
  init_stats.runtime_size += type_size(t);
}

// Stores a typed expression for a scalar of type t into e.
void store_scalar(type_desc *t, InitEntry *e, ExprNode *tree) {
  if (init_hooks.constant_value && init_hooks.constant_value(tree, t, &e->val)) {
    release_tree(tree);
    count_constant(t);
    return;
  }
  if (allow_runtime_elements) {
    e->tree = tree;
    count_runtime(t);
    return;
  }
  // Only a pointer holds an address (a _Bool accepts a pointer, but its
  // value is no address).
  var_desc *object = nullptr;
  int64_t offset = 0;
  if (is_pointer_code(code_of(t)) && static_address_constant(tree, &object, &offset) && object) {
    object->flags |= V_ADDRESS_TAKEN;
    e->tree = tree;
    e->val.vmax = offset;
    count_constant(t);
    return;
  }
  error(MSG_NOT_CONSTANT);
  release_tree(tree);
}

// The expression of a scalar element.
void scalar_value(type_desc *t, InitEntry *e) {
  bool typed = pending_tree != nullptr;
  ExprNode *tree = read_expression();
  if (!tree) {
    if (!init_hooks.parse) {
      error(MSG_NOT_CONSTANT);
      skip_element();
    }
    return;
  }
  if (!typed && init_hooks.type_tree && !init_hooks.type_tree(&tree, t)) {
    release_tree(tree);
    return;
  }
  if (init_hooks.check_assignment && !init_hooks.check_assignment(&tree, t)) {
    release_tree(tree);
    return;
  }
  store_scalar(t, e, tree);
}

// One scalar element, optionally in braces (any number of them, counted
// rather than recursed into, so that absurd nesting cannot exhaust the stack).
void scalar(type_desc *t, InitEntry *e) {
  clear_entry(e);
  int64_t braces = 0;
  while (!pending_tree && at_kind(tok_lbrace)) {
    advance();
    ++braces;
    if (at_kind(tok_rbrace)) {
      error(MSG_EMPTY_INITIALIZER);
      for (; braces > 0 && accept(tok_rbrace); --braces) {
      }
      return;
    }
  }
  scalar_value(t, e);
  for (; braces > 0; --braces) {
    accept(tok_comma);
    close_brace();
  }
}

void aggregate(type_desc *t, InitEntry **list, bool outermost);

void element(type_desc *t, InitEntry *e) {
  if (is_aggregate(t)) {
    aggregate(t, &e->other, false);
  } else {
    scalar(t, e);
  }
}

// The characters of a string literal node (the terminating zero included)
// become the elements of a character (or wide character) array; an array of
// known size takes as many as fit.
void string_elements(type_desc *t, InitEntry **list, const ExprNode *string) {
  free_clist(*list);
  *list = nullptr;
  InitEntry *last = nullptr;
  int elem = t->next->flags, char_type = string->ntyp->next->flags;
  for (const InitEntry *c = string->cl; c && (t->size == 0 || c->idx < t->size); c = c->next) {
    load_constant(&c->val, char_type);
    last = find_from(list, last, c->idx);
    last->val = make_int_constant(mirrors.vmax, elem);
    count_constant(t->next);
  }
}

// A string literal for the array t at the current string token: true when
// the expression there was one (its characters are in the list).  Any other
// expression is left typed in pending_tree as the first element.
bool string_initializer(type_desc *t, InitEntry **list) {
  ExprNode *tree = read_expression();
  if (!tree) return false;
  bool string = tree->kind == IC_STRING && tree->ntyp && tree->ntyp->next;
  if (string && is_char_array(t) && is_wide_string(tree)) error(MSG_INVALID_ASSIGNMENT_TYPES);
  // A wide string for a character array is an error (its characters still
  // give the array its size); a narrow string for a wide array is an
  // expression like any other (the first element, or a missing brace).
  if (string && (is_char_array(t) || is_wide_string(tree))) {
    string_elements(t, list, tree);
    release_tree(tree);
    return true;
  }
  if (init_hooks.type_tree && !init_hooks.type_tree(&tree, t->next)) {
    release_tree(tree);
    return true;  // reported; the element stays zero
  }
  pending_tree = tree;
  return false;
}

// ---- designators ------------------------------------------------------------------------

// Indexes of t whose array would still have a size in bytes (an open array
// takes its size from the highest one).
int64_t index_limit(const type_desc *t) {
  int64_t element_size = type_size(t->next);
  return element_size > 0 ? INT64_MAX / element_size : INT64_MAX;
}

InitEntry *array_designator(type_desc *t, InitEntry **list) {
  advance();
  int64_t index = 0;
  if (!integer_constant_expression(&index, nullptr)) {
    error(MSG_DIMENSION_NOT_CONSTANT);
    index = 0;
  } else if (index < 0 || (t->size > 0 && index >= t->size) || index >= index_limit(t)) {
    error(MSG_DESIGNATOR_RANGE);
    index = 0;
  }
  expect(tok_rbracket, MSG_RBRACKET_EXPECTED);
  designated_type = t->next;
  designated_position = index;
  designator_path.push_back({t, list, index});
  return insert_with_hint(list, index);
}

// Position of the member `name` of sd at this level, or of the anonymous
// member that contains it; -1 when there is none.
int member_position(const struct_desc *sd, const char *name) {
  for (int i = 0; i < sd->count; ++i) {
    const struct_member &m = sd->members[i];
    if (m.identifier && !std::string(m.identifier).compare(name)) return i;
  }
  for (int i = 0; i < sd->count; ++i) {
    const struct_member &m = sd->members[i];
    if ((!m.identifier || !*m.identifier) && is_struct_or_union_code(code_of(m.type)) && m.type->exact &&
        find_member(m.type->exact, name))
      return i;
  }
  return -1;
}

InitEntry *select_member(type_desc *t, InitEntry **list, int pos) {
  if (code_of(t) == T_UNION && *list && (*list)->idx != pos) {
    if (list == hint_list) hint_entry = nullptr;
    free_clist(*list);
    *list = nullptr;
  }
  designated_type = t->exact->members[pos].type;
  designated_position = pos;
  designator_path.push_back({t, list, pos});
  return insert_with_hint(list, pos);
}

InitEntry *member_designator(type_desc *t, InitEntry **list, const char *name) {
  int pos = member_position(t->exact, name);
  if (pos < 0) {
    error(MSG_NO_MEMBER, name);
    return nullptr;
  }
  InitEntry *e = select_member(t, list, pos);
  const struct_member &m = t->exact->members[pos];
  if (m.identifier && *m.identifier) return e;
  InitEntry *inner = member_designator(m.type, &e->other, name);  // inside an anonymous member
  designated_position = pos;  // the position in this list; the type is the inner member's
  return inner;
}

// The designator chain after the first designator: sub-objects of the
// selected element, then `=`.  Returns the entry finally selected.
InitEntry *designation(type_desc *t, InitEntry **list, int64_t *top_position) {
  designator_path.clear();
  InitEntry *e = designator(t, list);
  *top_position = designated_position;
  while (e && (at_kind(tok_lbracket) || at_kind(tok_dot))) e = designator(designated_type, &e->other);
  if (!accept(tok_assign)) error(MSG_ASSIGN_EXPECTED);
  return e;
}

// ---- aggregates ------------------------------------------------------------------------

// After an element of an elided list: whether the next element still
// belongs to it (its comma is then consumed).  A `}` or a designator after
// the comma ends the elided list; the comma stays for the enclosing list.
bool continue_elided(const type_desc *t, int64_t pos, int64_t elements) {
  if (!at_kind(tok_comma) || aggregate_full(t, pos, elements)) return false;
  Token comma;
  save_token(comma);
  advance();
  if (at_kind(tok_rbrace) || at_designator()) {
    push_back(comma);
    return false;
  }
  return true;
}

void element_run(type_desc *t, InitEntry **list, bool braced, int64_t pos, int64_t count);

// After the element a designator chain selected: the following elements
// fill the rest of each enclosing sub-aggregate, innermost first, as an
// elided list (the outermost level is the caller's own list).
void continue_designated(const std::vector<designated_level> &path) {
  for (size_t i = path.size(); i-- > 1;) {
    const designated_level &level = path[i];
    int64_t next = level.position + 1;
    if (continue_elided(level.type, next, 1)) element_run(level.type, level.list, false, next, 1);
  }
}

// Elements of an aggregate from position `pos` (`count` read before) up to
// its `}` (braced) or until it is full.
void element_run(type_desc *t, InitEntry **list, bool braced, int64_t pos, int64_t count) {
  InitEntry *hint = nullptr;
  // An expression read ahead (pending_tree) is the next element even when
  // the `}` after it is already the current token.
  while (pending_tree || (!end_of_input && !at_kind(tok_rbrace))) {
    InitEntry *e = nullptr;
    type_desc *et = nullptr;
    std::vector<designated_level> path;
    if (!pending_tree && at_designator()) {
      if (!braced) break;
      hint_list = list;
      hint_entry = hint;
      e = designation(t, list, &pos);
      et = designated_type;
      hint = hint_entry;
      hint_list = nullptr;
      if (e) path.swap(designator_path);  // an element may hold initializers of its own
    } else {
      if (code_of(t) != T_ARRAY) pos = next_member(t, pos);
      if (aggregate_full(t, pos, count)) {
        if (!braced) break;
        error(MSG_RBRACE_EXPECTED);
        skip_to_closing_brace();
        break;
      }
      if (!is_flexible_member(t, pos)) {
        e = find_from(list, hint, pos);
        hint = e;
      } else {
        error(MSG_FLEXIBLE_INITIALIZED);
      }
      et = element_type(t, pos);
    }
    if (e && et && !is_flexible_member(t, pos)) {
      element(et, e);
      continue_designated(path);
    } else {
      if (e) error(MSG_FLEXIBLE_INITIALIZED);
      skip_one_element();
    }
    ++pos;
    ++count;
    if (!braced) {
      if (!continue_elided(t, pos, count)) break;
    } else if (!accept(tok_comma)) {
      break;
    }
  }
}

void elements(type_desc *t, InitEntry **list, bool braced) { element_run(t, list, braced, 0, 0); }

void braced_aggregate(type_desc *t, InitEntry **list) {
  advance();
  if (at_string_for(t) && string_initializer(t, list)) {  // { "string" }
    accept(tok_comma);
    close_brace();
    return;
  }
  if (!pending_tree && at_kind(tok_rbrace)) {
    error(MSG_EMPTY_INITIALIZER);
    advance();
    return;
  }
  if (!pending_tree && at_kind(tok_comma)) {
    error(MSG_EMPTY_INITIALIZATION);
    advance();
  }
  elements(t, list, true);
  close_brace();
}

// A struct or union given by one expression of its own type (a copy of the
// whole object), or the first element of its elided list.
bool whole_object(type_desc *t, InitEntry **list) {
  // An expression that starts with a string literal has no struct or union
  // type: it belongs to the first member (a character array, usually).
  if (!pending_tree && at_kind(tok_string)) return false;
  bool typed = pending_tree != nullptr;
  ExprNode *tree = read_expression();
  if (!tree) return false;
  if (!typed && init_hooks.type_tree && !init_hooks.type_tree(&tree, nullptr)) {
    release_tree(tree);
    return true;
  }
  const type_desc *et = init_hooks.type_of ? init_hooks.type_of(tree) : nullptr;
  if (!et || code_of(et) != code_of(t) || et->exact != t->exact) {
    pending_tree = tree;
    return false;
  }
  free_clist(*list);
  *list = nullptr;
  if (!allow_runtime_elements) {
    error(MSG_NOT_CONSTANT);
    release_tree(tree);
    return true;
  }
  *list = new_entry(INIT_WHOLE_OBJECT);
  (*list)->tree = tree;
  count_runtime(t);
  return true;
}

void aggregate(type_desc *t, InitEntry **list, bool outermost) {
  if (is_struct_or_union_code(code_of(t)) && (!t->exact || t->exact->count == 0)) {
    error(code_of(t) == T_UNION ? MSG_INCOMPLETE_UNION : MSG_INCOMPLETE_STRUCT);
    return;
  }
  if (!pending_tree && at_kind(tok_lbrace)) {
    braced_aggregate(t, list);
    return;
  }
  if (!pending_tree && at_string_for(t) && string_initializer(t, list)) return;
  if (is_struct_or_union_code(code_of(t)) && whole_object(t, list)) return;
  if (outermost) {
    error(MSG_LBRACE_EXPECTED);
    skip_one_element();
    return;
  }
  elements(t, list, false);
}

int64_t highest_index(const InitEntry *list) {
  int64_t high = -1;
  for (; list; list = list->next) high = list->idx > high ? list->idx : high;
  return high;
}

bool acceptable_type(const type_desc *t) {
  if (code_of(t) == T_FUNCTION) {
    error(MSG_FUNCTION_INITIALIZED);
    return false;
  }
  if (has_dynamic_size(t)) {
    error(MSG_VLA_INITIALIZED);
    return false;
  }
  return true;
}

}  // namespace

InitEntry *find_or_insert(InitEntry **list, int64_t index) { return find_from(list, nullptr, index); }

InitEntry *designator(type_desc *type, InitEntry **list) {
  bool bracket = at_kind(tok_lbracket);
  int c = code_of(type);
  if (bracket) {
    if (c == T_ARRAY) return array_designator(type, list);
    error(MSG_DESIGNATOR_RANGE);
    advance();
    int64_t ignored;
    integer_constant_expression(&ignored, nullptr);
    expect(tok_rbracket, MSG_RBRACKET_EXPECTED);
    return nullptr;
  }
  advance();  // the `.`
  if (!at_identifier()) {
    error(MSG_MEMBER_NEEDS_IDENTIFIER);
    return nullptr;
  }
  std::string name = current_token.text;
  advance();
  if (!is_struct_or_union_code(c) || !type->exact) {
    error(MSG_NO_MEMBER, name.c_str());
    return nullptr;
  }
  return member_designator(type, list, name.c_str());
}

void free_clist(InitEntry *list) {
  while (list) {
    InitEntry *next = list->next;
    release_tree(list->tree);
    free_clist(list->other);
    myfree(list);
    list = next;
  }
}

namespace {

// The state of the initializer being parsed: a compound literal inside an
// element parses its own initializer in between.
struct parse_state {
  bool allow_runtime_elements;
  ExprNode *pending_tree;
  type_desc *designated_type;
  int64_t designated_position;
  init_counters stats;
};
int initializer_depth;

InitEntry *parse_initializer(type_desc *type) {
  skip_white();
  if (!type || !acceptable_type(type)) {
    skip_element();
    return nullptr;
  }
  InitEntry *list = nullptr;
  if (is_aggregate(type)) {
    aggregate(type, &list, true);
    if (code_of(type) == T_ARRAY && type->size == 0 && list) {
      type->size = highest_index(list) + 1;
      if (type_size(type) > target_max_object_size) error(MSG_OBJECT_TOO_LARGE);
    }
  } else {
    list = new_entry(0);
    scalar(type, list);
    if (list->tree && allow_runtime_elements) list->idx = INIT_RUNTIME;
  }
  return list;
}

}  // namespace

InitEntry *initializer(type_desc *type, bool allow_runtime) {
  parse_state saved{allow_runtime_elements, pending_tree, designated_type, designated_position, init_stats};
  bool nested = initializer_depth++ > 0;
  init_stats = init_counters{};
  allow_runtime_elements = allow_runtime;
  pending_tree = nullptr;
  InitEntry *list = parse_initializer(type);
  release_tree(pending_tree);
  --initializer_depth;
  allow_runtime_elements = saved.allow_runtime_elements;
  pending_tree = saved.pending_tree;
  designated_type = saved.designated_type;
  designated_position = saved.designated_position;
  if (nested) init_stats = saved.stats;  // the enclosing initializer's counters continue
  return list;
}
