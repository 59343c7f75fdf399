// Lowering of typed expression trees to ICs: values, conditions with true
// and false targets, conversions, tests, assignments, bit-fields, pointer
// arithmetic, block moves, string literals, compound literals, inline
// expansions of a few library functions, and the library calls that the
// lowering makes itself while the optimizer is off.
#pragma once
#include <cstdint>

struct ExprNode;
struct IC;
struct operand;
struct type_desc;
struct var_desc;

// Optimizer mask bits that steer the lowering (the values of OPT_ON and
// OPT_INLINE of opt/opt.h).
constexpr int64_t LOWER_OPT_ON = 2;        // optimizer on: temporaries, no libcalls here
constexpr int64_t LOWER_OPT_INLINE = 4096; // inline functions with inline code

// Lowers a typed tree.  Both labels 0: computes the value and leaves its
// location in node->o.  Otherwise the ICs end in branches to the true or the
// false label (a value that is no condition is tested against zero; a
// constant becomes a bra to the label it selects).
void lower_expr(ExprNode *node, int true_label, int false_label);

// Lowers a tree whose value is not used (expression statements, the left
// operand of a comma): a scratch register holding the result is released.
void lower_void(ExprNode *node);

// Releases a scratch register held by a result operand that is not consumed.
void release_result(const operand *o);

// Lowers a tree as a value and converts the result to type word typf
// (return values, initializers, arguments).
void lower_value(ExprNode *node, int typf);

// Converts the (lowered) result of node to type word typf; node->o is the
// converted result.  The tree itself is left as it is (a loop condition is
// lowered twice).
void convert_result(ExprNode *node, int typf);

// Test of a value against zero followed by the branch `branch` (a branch
// code, or 0 for none) to `label`.  Constants branch at compile time.
void gen_test(const operand *value, int typf, int branch, int label);

// Builds, types and lowers a call of the function `name` with up to two
// argument trees (either may be nullptr); the call node is returned lowered
// (its result in ->o), owned by the caller (free_tree).  A runtime routine
// of the code generator is declared on first use; a name that the code
// generator's rules build without declaring it (__muluint64, __notint64,
// conversions between long long and floating types) is declared with
// parameters of the argument trees' types, passed on the stack, returning
// result_typf (0: int).  nullptr when the call does not type (a source
// declaration of the name that does not fit; already reported).
ExprNode *lower_library_call(const char *name, ExprNode *arg1, ExprNode *arg2, int result_typf = 0);

// A tree standing for an already lowered operand of type word typf (an
// argument of lower_library_call).
ExprNode *operand_node(const operand *o, int typf);

// Moves `size` bytes from the object the source pointer points to into the
// object the target pointer points to (both lowered tree nodes of pointer
// type); error 39 when one of them is no pointer.
void block_move(ExprNode *target, ExprNode *source, int64_t size);

// Stores `value` into the bit-field of `width` bits at bit `offset` of the
// container (an lvalue operand of type word typf); the stored, masked value
// is left in *stored when stored is not nullptr.
void store_bitfield(const operand *container, const operand *value, int width, int offset, int typf,
                    operand *stored);

// Installs init_hooks.lower and init_hooks.store_bitfield of the initializer
// module (automatic initializers).  Called once at start-up.
void connect_lowering_hooks();

// ---- shared by the lower files (not for other modules) ------------------------------
namespace lower_detail {

bool opt_on();
int ic_word(int flags);                     // type word an IC carries (enum as int)
int node_word(const ExprNode *n);           // ic_word of the node's type; 0 without one
bool is_constant_operand(const operand &o);
operand constant_operand(int64_t value, int typf);
operand scratch_operand(int typf);          // new scratch (register or temporary)
operand temporary_operand(const type_desc *t);  // new temporary variable of type t
IC *append(int code, int typf, const operand *q1, const operand *q2, const operand *z, int typf2 = 0);
void append_branch(int code, int label);
// One operation into a new scratch: folded when the operands are constants,
// a library call when the optimizer is off and the code generator names one.
// The runtime routine the lowering calls for the operation (optimizer off), or nullptr.
const char *needed_library_routine(int code, int typf, const operand *q2, int typf2);
operand operation(int code, int typf, const operand &q1, const operand *q2, int typf2 = 0);
operand convert_operand(const operand &o, int from, int to);
operand dereferenced(const operand &pointer, int pointer_typf);
operand address_of(const operand &object, int64_t offset, int pointer_typf);
operand add_offset(const operand &pointer, int64_t offset, int pointer_typf);
operand copy_to_scratch(const operand &o, int typf);
void move_to(const operand &source, const operand &target, int typf, const type_desc *t);
// A library call of routine `name` with the operands, computing a value of
// type word result_typf; its result operand.
operand library_operation(const char *name, const operand &q1, int t1, const operand *q2, int t2, int result_typf);

// The tree that lower_void is lowering: its value is thrown away, so work
// done only for the value (the sign extension of a stored signed bit-field)
// is left out.
extern const ExprNode *discarded_value;

void lower_condition(ExprNode *n, int true_label, int false_label);
void materialize(ExprNode *n);
// The code just appended falls through when a condition is false and jumps
// to one_label when it is true: 0 or 1 of type word typf goes into a new
// scratch, which is returned; end_label is placed after both.
operand zero_or_one(int one_label, int end_label, int typf);
void lower_conditional(ExprNode *n);
void lower_assignment(ExprNode *n);
void lower_increment(ExprNode *n);
void lower_bitfield_load(ExprNode *n);
// store_bitfield; `known_zero`: the field's bits of the container are 0.
void store_bitfield_into(const operand *container, const operand *value, int width, int offset, int typf,
                         operand *stored, bool known_zero);
void lower_call(ExprNode *n);
// Inlines a direct call of a function with inline code (OPT_INLINE, not in
// cross-module mode); false when the call is not inlined.
bool inline_call(ExprNode *call, var_desc *callee);
void lower_string(ExprNode *n);
void lower_compound_literal(ExprNode *n);

}  // namespace lower_detail
