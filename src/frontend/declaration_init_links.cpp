// Links of the initializer module: the expression parser, the typing stage
// and the symbol tables (with the frame of the current block).  The
// expression hooks start connected; IC generation adds `lower` and
// `store_bitfield`, the code generator the data emitter, when they exist.
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/type_expr.h"

namespace {

void grow_block_frame(var_desc *, int64_t size) { grow_frame(size); }

constexpr init_expression_hooks front_end_hooks = [] {
  init_expression_hooks h{};
  h.parse = assignment_expression;
  h.type_tree = typing_type_tree;
  h.check_assignment = typing_check_assignment;
  h.constant_value = typing_constant_value;
  h.address_constant = typing_address_constant;
  h.type_of = typing_type_of;
  h.free_tree = free_expression;
  h.grow_frame = grow_block_frame;
  return h;
}();

}  // namespace

init_expression_hooks init_hooks = front_end_hooks;

void connect_initializer_hooks() {
  if (!init_hooks.parse) init_hooks = front_end_hooks;  // reconnect after a test replaced them
  symbol_hook.emit_static_data = gen_var;
  symbol_hook.free_clist = free_clist;
}
