// Function definitions: the checks of a definition, old-style and prototype
// parameters, the per-function state, __func__, the body with its exit
// label, variable-length arrays (stack-pointer save, allocation, restore and
// the fixes of jumps that leave their scope), and the hand-off of the
// finished ICs to the optimizer and the code generator.
#pragma once
#include <cstdint>
#include <cstdio>

struct type_desc;
struct var_desc;
struct IC;

// ---- entries ---------------------------------------------------------------------
// The declaration parser's function_definition_hook: `function` is the
// function's variable, `declarator_type` its (merged) type; the current token
// is the `{` of the body or the first old-style parameter declaration.
// Returns after the closing `}` has been consumed.
void function_definition(var_desc *function, type_desc *declarator_type);

// symbol_hook.vla_declared: a new variable of variable-length array type.
void vla_declared(var_desc *v);
// symbol_hook.vla_restore: the current level saved the stack pointer and is
// being closed.
void vla_restore();

// vla_dimension_hook: lowers the run-time count `size` (typed), converted to
// size_t, into a move to `count`; takes the tree over.
struct ExprNode;
void vla_dimension(var_desc *count, ExprNode *size);

// Sets function_definition_hook, vla_dimension_hook, symbol_hook.vla_declared
// and symbol_hook.vla_restore.  Called once at start-up.
void connect_function_definitions();

// ---- what the declaration parser knows about the definition ----------------------
// The declaration parser calls this right before function_definition_hook
// with the storage class as written (0 none), whether `inline` was given and
// whether the name was declared before this declarator.  Without the call a
// definition counts as written without storage class, not inline, and
// declared before.  Consumed by the next definition.
void note_definition_specifiers(int written_storage_class, bool inline_flag, bool declared_before);

// ---- per-function state -------------------------------------------------------------
// Reset when a definition starts.  The statements read the return type and
// the exit label and set the two flags of what they saw.
struct function_definition_state {
  var_desc *function = nullptr;          // nullptr outside a definition
  const char *name = "";
  type_desc *return_type = nullptr;      // a copy owned by the definition
  int exit_label = 0;
  bool return_with_value = false;        // statements: `return e;` was seen
  bool has_goto = false;                 // statements: a `goto` was seen
  bool uses_vla = false;                 // a variable-length array was declared
  bool exit_label_placed = false;
  bool inline_external = false;          // inline with external linkage
};
extern function_definition_state current_definition;
// Forgets the definition in progress (a run that ended inside a body), with
// its copy of the return type; for drivers that parse several sources.
void reset_function_definition();

// ---- the code generator --------------------------------------------------------------
// gen_code is reached only through these hooks, so that nothing is generated
// until the code generator sets them.  `used_registers` reports the registers
// the last gen_code used (bit r for register r); `stack_usage` its stack use
// on the two stacks (false: unknown).
struct code_generator_hooks {
  void (*gen_code)(FILE *f, IC *first, var_desc *function, int64_t frame_size) = nullptr;
  uint64_t (*used_registers)() = nullptr;
  bool (*stack_usage)(uint64_t *stack1, uint64_t *stack2) = nullptr;
};
extern code_generator_hooks codegen_hook;

// ---- names of the variable-length-array support functions --------------------------
extern const char *const vla_save_function;    // "__oldvlasp"
extern const char *const vla_alloc_function;   // "__allocvla"
extern const char *const vla_reset_function;   // "__resetvlasp"

// ---- shared by the declaration_function files (not for other modules) ----------------
namespace function_detail {
constexpr int64_t DEBUG_FUNCTIONS = 1;
// Parameters of the definition at level 1 (old-style declarations read here).
// Returns the hidden result pointer, declared first when the result is
// returned through memory (nullptr otherwise).
var_desc *declare_parameters(type_desc *function_type);
// Emits the C99 return 0 of main (when it applies) and the exit label, once.
void place_exit_label();
// The jump fixes after a body with variable-length arrays.
void fix_vla_jumps();
}  // namespace function_detail
