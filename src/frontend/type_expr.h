// Expression typing: gives every node of a parsed tree its type, checks the
// operands, rewrites the tree into the forms IC generation expects (decay,
// scaled pointer arithmetic, bit-field and member access), folds constants,
// simplifies, and checks calls against prototypes and format strings.
// Rewrites happen in place: the root record passed in stays the root.
#pragma once
#include <cstdint>

#include "supp/const.h"
#include "supp/types.h"

struct ExprNode;
struct type_desc;
struct var_desc;

// Simple folding, then type_node.  `context_type` (may be nullptr) is the
// type the value is converted to (declared type, parameter type).  Nonzero
// when the tree is correct.
int type_expression(ExprNode *tree, const type_desc *context_type);
// Types one node after its operands, recursively.  Nonzero when correct.
int type_node(ExprNode *node, const type_desc *context_type);
// Array -> address-of-array, function -> address-of (typed pointers).
void decay(ExprNode *node);
// Assignment compatibility of `node` (typed) with an object of `target`;
// reports its messages, nonzero when acceptable.
int check_assignment(const type_desc *target, ExprNode *node);

// Usual arithmetic conversions and integer promotions on type words
// (qualifiers other than unsigned and volatile dropped).
int usual_conversions(int t1, int t2);
int promote(int t);
// Default argument promotions (float -> double, then promote).
int default_promotion(int t);

// Typed tree of the run-time size in bytes of a variable-length array
// type (type word size_word).  Its root is a "reinterpret" node, which a
// later typing of the enclosing expression leaves as it is.
ExprNode *vla_size_expression(const type_desc *t, int size_word);

// ---- constants ----------------------------------------------------------------
// Host values of a constant node (kind 47) of type word typf.
struct host_value {
  int64_t s;
  uint64_t u;
  double d;
};
host_value read_constant(const const_record &c, int typf);
// Stores a host value read in type word source_typf into `c` in the
// representation of typf (converted as C converts).
void write_constant(const_record *c, int typf, const host_value &v, int source_typf);
// Value of an integer constant node; false for anything else, floating
// constants included.
bool constant_integer(const ExprNode *node, int64_t *value);
// Converts a constant node to type word typf in place (type replaced).
void convert_constant_node(ExprNode *node, int typf);

// ---- context that other modules set ----------------------------------------------
struct typing_state {
  var_desc *current_function = nullptr;  // function being defined (inline checks)
  int sizeof_depth = 0;                  // >0: inside a sizeof operand, no folding
};
extern typing_state typing;

// ---- hook shapes of the initializer module (declaration_init.h) --------------------
bool typing_type_tree(ExprNode **tree, const type_desc *context = nullptr);
bool typing_check_assignment(ExprNode **tree, const type_desc *target);
bool typing_constant_value(ExprNode *tree, const type_desc *target, const_record *out);
bool typing_address_constant(ExprNode *tree, var_desc **object, int64_t *offset);
const type_desc *typing_type_of(ExprNode *tree);

// Rewritten address nodes ("address-of", "address-of-array") and member
// accesses ("dref-struct") carry a byte offset in val.vmax; "first-element-of-
// array" has the array object as left operand.

// ---- shared by the type_expr files (not for other modules) ---------------------------
namespace typing_detail {

constexpr int64_t DEBUG_TYPING = 1;       // debug bit of the traces
int code_of(const type_desc *t);          // type code, T_ENUM counted as int
int node_code(const ExprNode *n);         // code of the node's type (0 without one)
type_desc *make_type(int flags);
type_desc *pointer_to(type_desc *pointee);  // takes the pointee; kind from the target
void set_type(ExprNode *n, type_desc *t);   // takes t, frees the old type
void set_type_word(ExprNode *n, int flags);
bool is_constant(const ExprNode *n);        // kind 47 with a type
bool is_zero_constant(const ExprNode *n);
ExprNode *int_node(int kind, int typf, int64_t v);
// Turns n into a constant of type word typf (operands freed).
void become_constant(ExprNode *n, int typf, const host_value &v, int source_typf);
// Replaces the contents of dst with those of src (src's record is freed,
// dst's old operands are not touched).
void move_node(ExprNode *dst, ExprNode *src);
// Wraps the contents of n into a new child; n becomes kind `kind` with that
// child as left operand and no type.  Returns the child.
ExprNode *wrap_node(ExprNode *n, int kind);
int size_type_word();                       // type word of pointer scaling constants
bool compatible(const type_desc *a, const type_desc *b);
bool same_struct(const type_desc *a, const type_desc *b);
void trace(const char *text);               // debug bit 1

inline bool arith(int c) { return is_arith_code(c); }
inline bool integer(int c) { return is_integer_code(c); }
inline bool pointer(int c) { return is_pointer_code(c); }
inline bool scalar(int c) { return arith(c) || pointer(c); }
int word_of(const ExprNode *n);             // type code and unsigned bit of a typed node

// Operands (type_expr_ops.cpp).
int value_operand(ExprNode *x, const type_desc *ctx = nullptr);  // typed and decayed
// Type word of a typed operand's value: an unsigned bit-field narrower than
// int counts as int (value_operand wraps such a field in a cast to int).
int value_word(const ExprNode *x);
void promote_bitfield_value(ExprNode *x);
bool incomplete(const type_desc *t);        // void, or a struct/union without body
void convert_node(ExprNode *n, const type_desc *t);  // to scalar type t (constants in place)
// Unary operators, access and casts (type_expr_access.cpp).
int type_unary(ExprNode *n);
int type_unary_plus(ExprNode *n);
int type_increment(ExprNode *n);
int type_dereference(ExprNode *n);
int type_address(ExprNode *n);
int type_cast(ExprNode *n);
int type_conditional(ExprNode *n);
int type_member(ExprNode *n);

// Folding and simplification (type_expr_fold.cpp).
void simple_fold(ExprNode *n);
bool fold_binary(ExprNode *n);              // both operands constant
void simplify(ExprNode *n);
// Calls and identifiers (type_expr_calls.cpp).
int type_identifier(ExprNode *n, bool callee);
int type_call(ExprNode *n);
// Format strings (type_expr_format.cpp): checks the literal, may redirect the call.
void check_format_call(ExprNode *call, var_desc *callee);
var_desc *declare_reference(const char *name, const type_desc *t);  // external, once, used

}  // namespace typing_detail
