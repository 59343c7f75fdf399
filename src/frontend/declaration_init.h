// Initializers and static data: parsing initializers into sparse constant
// lists (supp/initlist.h), designators, the lowering of automatic
// initializers to ICs, and the walk that writes static data.
#pragma once
#include <cstdint>
#include <cstdio>

#include "supp/initlist.h"

struct type_desc;
struct var_desc;
struct operand;
struct ExprNode;

// ---- parsing ------------------------------------------------------------------------
// Parses the initializer of an object of `type` after its `=` (the current
// token is the first token of the initializer) and returns its list.  With
// `allow_runtime` (automatic objects) non-constant elements are kept as
// expressions.  An array type of unknown size gets its size here (highest
// index plus one).  After an error the list may be partial; never null for an
// accepted initializer, null when nothing could be parsed.
InitEntry *initializer(type_desc *type, bool allow_runtime);

// The entry with index `index` of *list, inserted in index order (empty, all
// fields zero) when there is none.  Searches from the head; the parser itself
// resumes from its last position in each list, so that long initializers
// (elements in order, or designators in increasing order) stay linear.
InitEntry *find_or_insert(InitEntry **list, int64_t index);

// One C99 designator at the current `[` or `.` for an object of `type` whose
// list is *list; returns the entry the designator selects (the rest of a
// designator chain is read by the caller).  Used by initializer().
InitEntry *designator(type_desc *type, InitEntry **list);

// Frees a list with its sub-lists; the expression trees go to the free hook.
void free_clist(InitEntry *list);

// Counters of the last initializer parsed (reset by initializer(); a
// compound literal inside an initializer leaves the enclosing one's counters).
struct init_counters {
  int64_t constant_count;   // constant elements
  int64_t constant_size;    // their total size in bytes
  int64_t runtime_count;    // run-time elements and whole-object copies
  int64_t runtime_size;
};
extern init_counters init_stats;

// ---- automatic objects ----------------------------------------------------------------
// Lowers the initializer of the auto/register variable v (v->clist, parsed
// right before) to moves in the current IC list.  An array that got its size
// from the initializer gets the rest of its frame slot (init_hooks.grow_frame).
// May create a const static template: a nameless variable of the current
// block (add_var), so that it is written, kept and freed with the
// function's other variables.
void init_automatic(var_desc *v);

// ---- static data ----------------------------------------------------------------------
// Writes the data of the static and extern variables of a list (linked
// through var_desc::next) in three passes: const initialized, other
// initialized, uninitialized.  Nothing happens with noasm or after an error.
// Functions whose body is inline assembly get nothing.
void gen_var(var_desc *list);

// Writes one initialized object of `type` from `list`.
void gen_clist(FILE *output, type_desc *type, InitEntry *list);

// The code generator's data operations, installed by the code generator when
// it exists (all members nullptr until then).  gen_var walks its lists, marks
// the variables and reports its messages whether or not they are installed;
// an operation that is unset is skipped.
struct data_emitter {
  void (*object_head)(FILE *f, var_desc *v);                       // label, section, alignment
  void (*data_item)(FILE *f, int typf, const const_record *c);     // one constant item
  // One address item: the address of `object` plus `offset` in type word typf.
  void (*address_item)(FILE *f, int typf, var_desc *object, int64_t offset);
  void (*space)(FILE *f, int64_t size, const type_desc *t);        // zero-filled bytes
  void (*external_declaration)(FILE *f, var_desc *v);              // an object only declared
  // A reference to the library function `name` (mask-opt format variants).
  void (*reference)(const char *name);
};
extern data_emitter data_emission;
extern FILE *data_output;   // where gen_var writes (the run's output file)

// ---- links to the expression modules ---------------------------------------------------
// The expression parser, typing and IC generation reach this module through
// these hooks.  The parser, typing and frame members start connected to the
// front end; `lower` and `store_bitfield` wait for IC generation (while
// `lower` is unset, run-time elements produce no moves).  Tests install fakes.  While `parse` is unset an expression in an
// initializer is reported as not constant and skipped.
struct init_expression_hooks {
  // One assignment expression at the current token (untyped tree).
  ExprNode *(*parse)();
  // Types the tree against `context` (the type its value is converted to,
  // may be nullptr) and decays it (once per tree); false after an error.
  // May replace the tree.
  bool (*type_tree)(ExprNode **tree, const type_desc *context);
  // Checks the typed tree as an assignment to an object of `target` and
  // converts it; false after an error.  May replace the tree.
  bool (*check_assignment)(ExprNode **tree, const type_desc *target);
  // True when the typed tree is an arithmetic or null-pointer constant;
  // stores it converted to `target`'s type word.
  bool (*constant_value)(ExprNode *tree, const type_desc *target, const_record *out);
  // True when the typed tree is the address of a static object plus a
  // constant offset (evaluated with IC generation suppressed).
  bool (*address_constant)(ExprNode *tree, var_desc **object, int64_t *offset);
  // Type of a typed tree (whole-object copies of structs and unions).
  const type_desc *(*type_of)(ExprNode *tree);
  // Lowers the tree to ICs, converted to `target` when it is scalar, and
  // stores the result operand.
  void (*lower)(ExprNode *tree, const type_desc *target, operand *result);
  // Inserts `value` into the bit-field `member` of the storage unit at
  // `offset` of v (the bit-field store of IC generation).
  void (*store_bitfield)(var_desc *v, int64_t offset, const type_desc *unit_type,
                         int bit_offset, int bit_width, const operand *value);
  // Releases a tree.
  void (*free_tree)(ExprNode *tree);
  // An automatic array declared without a size got its size from its
  // initializer: the frame of the current block grows by `size` bytes, the
  // part of v's slot it lacks.
  void (*grow_frame)(var_desc *v, int64_t size);
};
extern init_expression_hooks init_hooks;

// Whether a typed tree is an address constant: the address_constant hook,
// or the address of a string literal, or of a compound literal at file
// scope, plus a constant offset (the literal then gets its nameless static
// variable at the current level, made once and recorded in the literal
// node's operand).
bool static_address_constant(ExprNode *tree, var_desc **object, int64_t *offset);

// Installs this module's hooks of the symbol tables (gen_var, free_clist),
// and the front-end expression hooks again if they were cleared.  Called once by the driver at start-up.
void connect_initializer_hooks();
