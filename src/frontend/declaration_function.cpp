// A function definition from its declarator to the hand-off of its ICs: the
// checks, the per-function state, __func__, the body, the implicit return 0
// of main, the exit label, and then the IC dumps, the optimizer, the code
// generator and the register usage of the generated code.
#include "frontend/declaration_function.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/calls.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

function_definition_state current_definition;
code_generator_hooks codegen_hook;

namespace {

constexpr int MSG_INNER_DEFINITION = 32;
constexpr int MSG_REDEFINED_FUNCTION = 33;
constexpr int MSG_FUNCTION_STORAGE_CLASS = 34;
constexpr int MSG_DEFINITION_AFTER_EXTERN = 120;
constexpr int MSG_MAIN_NOT_INT = 121;
constexpr int MSG_NOT_DECLARED_BEFORE = 168;
constexpr int MSG_NO_RETURN = 173;
constexpr int MSG_NO_RETURN_IN_MAIN = 174;  // a weaker class

struct definition_specifiers {
  int written_storage_class = 0;
  bool inline_flag = false;
  bool declared_before = true;
};
definition_specifiers noted;

// The parameters of the definition being compiled (the hidden result pointer
// first when there is one), in declaration order.
std::vector<var_desc *> parameters;

bool is_main(const var_desc *v) { return std::strcmp(v->identifier, "main") == 0; }

// ---- checks ---------------------------------------------------------------------------
void check_definition(var_desc *v, const type_desc *ftype, const definition_specifiers &spec) {
  if (v->storage_class != SC_EXTERN && v->storage_class != SC_STATIC) error(MSG_FUNCTION_STORAGE_CLASS);
  else if (spec.written_storage_class == SC_EXTERN && !spec.inline_flag) error(MSG_DEFINITION_AFTER_EXTERN);
  if (v->flags & V_DEFINED) error(MSG_REDEFINED_FUNCTION, v->identifier);
  v->flags |= V_DEFINED;
  v->flags &= ~static_cast<uint64_t>(V_TENTATIVE);
  if (spec.inline_flag) v->flags |= V_INLINE;
  if (is_main(v) && (!ftype->next || (ftype->next->flags & (TYPE_MASK | Q_UNSIGNED)) != T_INT)) error(MSG_MAIN_NOT_INT);
  if (v->storage_class == SC_EXTERN && !is_main(v) && !spec.declared_before)
    error(MSG_NOT_DECLARED_BEFORE, v->identifier);
}

// `()` in a definition means `(void)`.
void make_empty_list_void(type_desc *ftype) {
  if (last_parameters_old_style() || last_parameter_count() > 0) return;
  if (ftype->exact && ftype->exact->count > 0) return;
  struct_desc *sd = new_struct_desc(1);
  sd->members[0].identifier = empty_identifier;
  sd->members[0].type = new_type(T_VOID, nullptr);
  sd->members[0].align = 1;
  add_sd(sd, T_FUNCTION);
  set_sd_complete(sd);
  ftype->exact = sd;
  if (debug_mask & function_detail::DEBUG_FUNCTIONS) printf("prototype converted to (void)\n");
}

// A definition inside a body is reported and skipped.
void skip_inner_definition() {
  error(MSG_INNER_DEFINITION);
  while (!end_of_input && !at_kind(tok_lbrace)) advance();
  skip_braces(false);
}

// ---- per-function state --------------------------------------------------------------
void start_function(var_desc *v, type_desc *ftype, const definition_specifiers &spec) {
  freetyp(current_definition.return_type);  // left by a run that ended inside a body
  current_definition = function_definition_state{};
  current_definition.function = v;
  current_definition.name = v->identifier;
  // A copy: a block-scope redeclaration of the function may replace its type.
  current_definition.return_type = ftype->next ? clone_typ(ftype->next) : nullptr;
  current_definition.exit_label = new_label();
  current_definition.inline_external = spec.inline_flag && v->storage_class != SC_STATIC;
  diag_pos.function_name = v->identifier;
  typing.current_function = v;
  reset_scratch_registers();  // also for a second definition of the same function
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
  current_weight = 1;
  ic_suppressed = false;
}

void end_function() {
  freetyp(current_definition.return_type);
  current_definition = function_definition_state{};
  typing.current_function = nullptr;
}

// __func__: static const char[] holding the name.
void declare_func_name(const char *name) {
  std::vector<uint32_t> chars = identifier_characters(name);
  int64_t length = static_cast<int64_t>(chars.size()) + 1;
  type_desc *t = new_type(T_ARRAY, new_type(T_CHAR | Q_CONST, nullptr));
  t->size = length;
  InitEntry *first = nullptr, **tail = &first;
  for (int64_t i = 0; i < length; ++i) {
    auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
    *e = InitEntry{};
    e->idx = i;
    e->val = make_int_constant(i + 1 < length ? chars[static_cast<size_t>(i)] : 0, T_CHAR);
    *tail = e;
    tail = &e->next;
  }
  var_desc *v = add_var("__func__", t, SC_STATIC, first);
  v->flags |= V_USED | V_DEFINED;
}

// ---- the end of the body --------------------------------------------------------------
bool returns_value(const type_desc *rt) { return rt && type_code_of(rt->flags) != T_VOID; }

void check_return(const var_desc *v) {
  if (!returns_value(current_definition.return_type) || current_definition.return_with_value) return;
  error(is_main(v) ? MSG_NO_RETURN_IN_MAIN : MSG_NO_RETURN, v->identifier);
}

void set_return_zero(const type_desc *rt) {
  int typf = rt->flags & (TYPE_MASK | Q_UNSIGNED);
  if (type_code_of(typf) == T_ENUM) typf = T_INT;
  IC *p = new_IC();
  p->code = IC_SETRETURN;
  p->typf = typf;
  p->q1.flags = OP_CONST;
  p->q1.val = make_int_constant(0, typf);
  p->q2.val.vmax = sizetab[type_code_of(typf)];
  p->z.reg = return_register(rt);  // names the register; no operand
  append_ic(p);
}

// ---- hand-off -------------------------------------------------------------------------
void dump(FILE *f, const char *name) {
  if (!f) return;
  std::fprintf(f, "function %s\n", name);
  print_ic_list(f, first_ic);
}

// Both halves of a used pair, and a pair whose half is used.
uint64_t complete_pairs(uint64_t used) {
  uint64_t all = used;
  for (int r = 1; r <= MAXR; ++r) {
    int h[2];
    if (!register_pair_halves(r, h)) continue;
    uint64_t halves = (uint64_t{1} << h[0]) | (uint64_t{1} << h[1]);
    if (used & (uint64_t{1} << r)) all |= halves;
    if (used & halves) all |= uint64_t{1} << r;
  }
  return all;
}

// The scratch registers that the calls of a function may change: its callers
// see them changed by the function itself.  Callee-saved registers come back
// unchanged.
uint64_t scratch_registers_changed_by_calls(const IC *list) {
  uint64_t scratch_set = 0;
  for (int r = 1; r <= MAXR; r++)
    if (regscratch[r]) scratch_set |= uint64_t{1} << r;
  uint64_t changed = 0;
  for (const IC *p = list; p; p = p->next) {
    if (p->code != IC_CALL) continue;
    const var_desc *callee = (p->q1.flags & (OP_VAR | DREFOBJ)) == OP_VAR ? p->q1.v : nullptr;
    changed |= call_changed_registers(callee) & scratch_set;
  }
  return changed;
}

void record_generated_code(var_desc *v) {
  function_info *fi = fi_of(v);
  fi->stack_size = opt_state.frame_size;
  if (codegen_hook.used_registers) {
    fi->regs_changed = complete_pairs(codegen_hook.used_registers() | scratch_registers_changed_by_calls(first_ic));
    fi->flags |= FI_ALL_REGS;
  }
  uint64_t s1 = 0, s2 = 0;
  if (codegen_hook.stack_usage && codegen_hook.stack_usage(&s1, &s2)) {
    fi->stack1 = s1;
    fi->stack2 = s2;
    fi->flags |= FI_ALL_STACK;
  }
}

// free_IC leaves the change, use and call-target lists of the ICs alone;
// the optimizer gives calls their target lists, so they are released here.
void release_ic_lists(IC *list) {
  for (IC *p = list; p; p = p->next) {
    myfree(p->change_list);
    myfree(p->use_list);
    myfree(p->call_list);
    p->change_list = p->use_list = p->call_list = nullptr;
  }
}

void release_ics() {
  release_ic_lists(first_ic);
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
}

// An inline function keeps its ICs as the parser made them, and later its
// variables, so that calls compiled after it can be expanded in place.  Only
// code made for the optimizer qualifies: without it the ICs hold scratch
// registers that would clash with those of the calling code.
bool keeps_inline_version(const var_desc *v) {
  return (v->flags & V_INLINE) && !cross_module && (optflags & OPT_ON) && !(v->fi && (v->fi->flags & FI_NOINLINE));
}

void keep_inline_code(var_desc *v) {
  function_info *fi = fi_of(v);
  free_IC(fi->inline_code);
  fi->inline_code = clone_ic_list(first_ic);
  fi->inline_end = fi->inline_code;
  while (fi->inline_end && fi->inline_end->next) fi->inline_end = fi->inline_end->next;
  keep_function_scope_variables();
}

void hand_off(var_desc *v) {
  if (!first_ic || diag.error_count > 0) {
    release_ics();
    return;
  }
  if (keeps_inline_version(v)) keep_inline_code(v);
  if (cross_module) {
    // Kept for the cross-module phase; the variables follow when level 1 closes.
    function_info *fi = fi_of(v);
    free_IC(fi->inline_code);
    fi->inline_code = first_ic;
    fi->inline_end = last_ic;
    first_ic = last_ic = nullptr;
    return;
  }
  dump(drv.ic1, v->identifier);
  optimize(optflags, v);
  dump(drv.ic2, v->identifier);
  if (!noasm_mode && drv.out && codegen_hook.gen_code) {
    codegen_hook.gen_code(drv.out, first_ic, v, opt_state.frame_size);
    v->flags |= V_GENERATED;
    record_generated_code(v);
  }
  release_ics();
}

// Parameters of the inline copy become ordinary automatic variables: the
// expansion assigns the arguments to copies of them.
void convert_parameters_for_inlining() {
  for (var_desc *p : parameters) {
    if (debug_mask & function_detail::DEBUG_FUNCTIONS)
      printf("converted parameter <%s>(%ld) for inlining\n", p->identifier, static_cast<long>(p->offset));
    if (p->storage_class == SC_REGISTER) p->storage_class = SC_AUTO;
    if (p->flags & V_REG_PARAMETER) p->reg = 0;
    p->flags &= ~static_cast<uint64_t>(V_REG_PARAMETER);
  }
}

// Appends to the variables the function's record owns (a redefinition
// reported as an error adds its own to those of the first body).
void add_saved_variables(function_info *fi, var_desc *list) {
  var_desc **tail = &fi->saved_vars;
  while (*tail) tail = &(*tail)->next;
  *tail = list;
}

// In cross-module mode, and for the inline copy, the closed function scope
// leaves its variables to us.
void keep_variables(var_desc *v) {
  if (cross_module) {
    // Also when the code was not kept (errors): the next function scope
    // drops the list, so the record must own it.
    if (var_desc *vars = retired_variables()) add_saved_variables(fi_of(v), vars);
    return;
  }
  if (!v->fi || !v->fi->inline_code || v->fi->saved_vars) return;
  if (debug_mask & function_detail::DEBUG_FUNCTIONS) printf("leave block %d (inline-version)\n", 1);
  v->fi->saved_vars = retired_variables();
  convert_parameters_for_inlining();
}

void note_parameters() {
  parameters.clear();
  for (var_desc *p = first_var(1); p; p = p->next) parameters.push_back(p);
}

void definition_body(var_desc *v, type_desc *ftype) {
  enter_block();
  bool old_style = last_parameters_old_style() && last_parameter_count() > 0;
  var_desc *result_pointer = function_detail::declare_parameters(ftype);
  if (old_style) v->flags |= V_OLD_STYLE_PARAMETERS;
  note_parameters();
  for (var_desc *p : parameters) evaluate_parameter_dimensions(p);
  if (c99_mode) declare_func_name(v->identifier);
  start_function_statements();
  set_result_pointer(result_pointer);
  compound_statement();
  if (vla_save(1)) {
    vla_restore();
    set_vla_save(nullptr);
  }
  check_return(v);
  function_detail::place_exit_label();
  if (current_definition.uses_vla) function_detail::fix_vla_jumps();
  check_labels();
  hand_off(v);
  leave_block();
  keep_variables(v);
  parameters.clear();
}

}  // namespace

void reset_function_definition() {
  freetyp(current_definition.return_type);
  current_definition = function_definition_state{};
  typing.current_function = nullptr;
}

void note_definition_specifiers(int written_storage_class, bool inline_flag, bool declared_before) {
  noted = definition_specifiers{written_storage_class, inline_flag, declared_before};
}

void function_definition(var_desc *v, type_desc *ftype) {
  definition_specifiers spec = noted;
  noted = definition_specifiers{};
  if (debug_mask & function_detail::DEBUG_FUNCTIONS)
    printf("Funktionsdefinition! %s %p\n", v->identifier, static_cast<void *>(v));
  if (current_nesting() > 0) {
    skip_inner_definition();
    return;
  }
  check_definition(v, ftype, spec);
  make_empty_list_void(ftype);
  start_function(v, ftype, spec);
  definition_body(v, ftype);
  end_function();
  diag.outside_declaration = true;
}

namespace function_detail {

void place_exit_label() {
  if (current_definition.exit_label_placed) return;
  current_definition.exit_label_placed = true;
  const type_desc *rt = current_definition.return_type;
  const var_desc *v = current_definition.function;
  if (c99_mode && v && is_main(v) && rt && (is_arith_code(type_code_of(rt->flags)) ||
                                            is_pointer_code(type_code_of(rt->flags)) || type_code_of(rt->flags) == T_ENUM))
    set_return_zero(rt);
  gen_label(current_definition.exit_label);
}

}  // namespace function_detail

void connect_function_definitions() {
  function_definition_hook = function_definition;
  opt_hook.label_counter = label_count;
  vla_dimension_hook = vla_dimension;
  symbol_hook.vla_declared = vla_declared;
  symbol_hook.vla_restore = vla_restore;
}
