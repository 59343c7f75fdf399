// Declarations: declaration specifiers, declarators and abstract declarators,
// parameter lists, type names, struct/union/enum specifiers, the checks of a
// declaration against earlier ones (merging compatible redeclarations), and
// the parser's top level (external declarations one after another).
#pragma once
#include <cstdint>
#include <string>

struct type_desc;
struct struct_desc;
struct var_desc;
struct InitEntry;

// ---- declaration specifiers ------------------------------------------------------
struct DeclSpec {
  int storage_class = 0;       // 0 none, storage_class values of supp/types.h
  int written_storage_class = 0;  // as written, before repairs (auto at file scope ...)
  int typf = 0;                // base type code | qualifier bits (0: no type specifier)
  type_desc *type = nullptr;   // typedef, struct, union or enum type (owned; nullptr: build from typf)
  bool inline_flag = false;    // `inline` (C99 mode)
  bool noreturn_flag = false;  // `_Noreturn`
  std::string attr;            // __attr / __readsmem / __writesmem texts, each after a ';'
  std::string vattr;           // __vattr texts, each after a ';'
  int tattr = 0;               // target attribute bits (entry k of target_attribute_names: 2^k)
  int reg = 0;                 // register named by __reg, 0: none
  int64_t mask = 0;            // value of __mask, 0: none (kept here only)
  bool any_specifier = false;  // at least one specifier, qualifier or attribute was read
  bool tagged_type = false;    // the type is a struct, union or enum specifier
};

// Reads declaration specifiers at the current token.
void decl_specifiers(DeclSpec &ds);

// The base type the specifiers describe (a fresh chain the caller owns); int
// when no type specifier was given.
type_desc *base_type_of(const DeclSpec &ds);

// Reads a declarator around `base` (consumed) and returns the complete type.
// The name goes into `name_buffer` (IDENTIFIER_BUFFER_SIZE bytes; empty for an
// abstract declarator).
type_desc *declarator(type_desc *base, char *name_buffer);

// Specifiers plus abstract declarator (casts, sizeof, memory-access
// attributes).  Returns a fresh chain.
type_desc *type_name();

// Whether the current token begins a declaration (peeks; the token stays current).
bool starts_declaration(bool allow_typedef_names);

// ---- parameters of the last function declarator --------------------------------
// The parameters of the function that the last complete declarator declares
// (not those of a function type in its return type or its parameters); the
// function-definition code reads them.  Valid until the next declarator.  The
// types belong to the function type's parameter record: clone them to keep.
struct ParamEntry {
  char *name;         // interned at file level ("" when unnamed)
  type_desc *type;    // nullptr in an identifier list until declared
  int storage_class;  // 0 or SC_REGISTER
  int reg;            // register from __reg, 0: none
};
int last_parameter_count();
ParamEntry *last_parameters();
bool last_parameters_old_style();  // an identifier list (old-style definition)
// Forgets the parameter lists of an earlier run (one that ended inside a
// declarator); for drivers that parse several sources in one process.
void reset_declarator_state();

// ---- declarations ----------------------------------------------------------------
enum declaration_context : int {
  DECL_EXTERNAL = 0,   // file scope
  DECL_BLOCK = 1,      // inside a function body
  DECL_FOR_CLAUSE = 2, // first clause of a C99 for statement
};

// One declaration or function definition at the current token.
void declaration(int context);

// add_var (variable creation) is part of the symbol tables
// (frontend/declaration_symbols.h); declaration() checks redeclarations and
// merges them before it creates a variable there.

// ---- the parser's top level -------------------------------------------------------
// Parses the driver's current unit (driver_hook.parse_unit): starts the token
// stream for it, installs the pragma handler, reads the first token, enters
// file scope and reads external declarations until the end of input.  The
// driver ends the run (raus) afterwards.
void parse_unit();

// The loop alone, at the current token with file scope entered: external
// declarations one after another; a token that cannot begin one gives
// "declaration expected" and is skipped.  Between declarations the parser
// is marked as outside a declaration.
void parse_external_declarations();

// ---- hooks for the function-definition code ---------------------------------------
// Called after the declarator of a function definition with the function's
// variable and its type (merged with earlier declarations); the current token
// is the `{` of the body or the first old-style parameter declaration.  Must
// consume the definition up to and including the closing brace of the body;
// at file scope the brace is consumed with decl_detail::end_declaration_at(true)
// (or diag.outside_declaration set before the next token is fetched), so that
// the end of input may follow it.  While unset, a body is rejected with
// "function definitions are not supported yet" (an error) and skipped to its
// matching brace.
using function_definition_fn = void (*)(var_desc *function, type_desc *declarator_type);
extern function_definition_fn function_definition_hook;

// Called for each run-time dimension of a variable-length array: lowers `size`
// (typed) converted to size_t into a move to `count`, and takes the tree
// over.  While unset the tree is released and no code is made.
struct ExprNode;
using vla_dimension_fn = void (*)(var_desc *count, ExprNode *size);
extern vla_dimension_fn vla_dimension_hook;
// A parameter whose type has run-time dimensions (`int m[n][n]`) gets them
// evaluated into count variables of the current level, in the order of the
// levels; called by a function definition once all parameters exist.
void evaluate_parameter_dimensions(var_desc *parameter);

// ---- shared by the declaration files (not for other modules) ----------------------
namespace decl_detail {
// Token tests and movement; every test skips white space first.
bool at_kind(int kind);
bool at_name(const char *name);       // the current token is the identifier `name`
bool at_identifier();
void advance();                        // next token, then skip white space
bool accept(int kind);                 // consumes the token when it has `kind`
void expect(int kind, int message);    // consumes it or reports `message`
// Host text of the string literal at the current token (quotes and escapes removed).
std::string string_literal_text();
// Reads a constant expression: false when it is no integer constant.
// `side_effects` (optional) tells whether the expression had any.
bool integer_constant_expression(int64_t *value, bool *side_effects);
// Skips to the end of a broken declaration: past the next `;` at the same
// nesting of brackets, or before a `}` that closes an outer bracket.
// `external`: the declaration is an external one, so that the end of input
// may follow the last token skipped.
void skip_declaration_rest(bool external = false);
// Skips a balanced { ... } starting at the current `{`.
void skip_braces(bool external = false);
// Consumes the last token of a declaration; after an external declaration the
// parser stands outside any declaration before the next token is read.
void end_declaration_at(bool external);
// Shares one name between the specifiers and the declarator code.
type_desc *new_type(int flags, type_desc *next);
// Struct, union and enum specifiers at the current `struct`/`union`/`enum`.
type_desc *tag_specifier();

// Enters a declared name: checks it against an earlier declaration of the
// same scope or external name and merges into it, or creates the variable.
// `t` is consumed.  `defining`: a definition or an initialized declarator.
var_desc *declare(const char *name, type_desc *t, int storage_class, const DeclSpec &ds, bool defining);
// Whether two types are compatible for a redeclaration.
bool compatible_types(const type_desc *a, const type_desc *b);

// ---- links to the symbol tables ------------------------------------------------
var_desc *lookup_typedef(const char *name);   // a typedef visible here, or nullptr
int current_nesting();
var_desc *find_var_here(const char *name);    // a variable of that name at the current level
var_desc *find_external(const char *name);    // in the external identifiers
// Tag lookup from the current level down (or at the current level only).
struct_desc *find_tag(const char *name, bool this_level_only);
void enter_tag(const char *name, struct_desc *sd);  // at the current level
// A new struct, union or enum declaration at the current level (no members yet).
struct_desc *new_tag_declaration(int kind);
int tag_kind(const struct_desc *sd);          // T_STRUCT, T_UNION, T_ENUM (0: unknown)
bool tag_complete(const struct_desc *sd);
void mark_tag_complete(struct_desc *sd);
// Enters a function type's parameter list with the symbol tables.
void enter_parameter_record(struct_desc *sd);
// The scope of a parameter list.
void enter_prototype_scope();
void leave_prototype_scope();
bool in_prototype_scope();                    // a parameter list is being read

// Static assertions (declaration_static_assert.cpp): whether one starts at
// the current token, and reading one up to and including its `;`.
bool at_static_assertion();
void static_assertion(bool external);

// ---- links to the expression modules ---------------------------------------------
// Reads the dimension inside `[ ]` into an array node: a constant count, or a
// run-time count held by a new variable (variable-length array).
void read_array_size(type_desc *array_node);
}  // namespace decl_detail
