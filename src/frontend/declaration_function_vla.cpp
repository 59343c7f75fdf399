// Variable-length arrays: the three support functions (external functions
// whose bodies are inline assembly), the stack-pointer save of a level, the
// run-time size and allocation of an array, the restore at the end of a
// level, and the fixes of branches that leave (or enter) the scope of a
// saved stack pointer.
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "ic/lower.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace decl_detail;

const char *const vla_save_function = "__oldvlasp";
const char *const vla_alloc_function = "__allocvla";
const char *const vla_reset_function = "__resetvlasp";

namespace {

constexpr int MSG_JUMP_INTO_VLA_SCOPE = 351;
constexpr int REGISTER_A = 1;
constexpr int REGISTER_AX = 7;
constexpr int REGISTER_R0 = 8;
constexpr size_t MAX_ACTIVE_SAVES = 127;

const char *const SAVE_BODY = "\ttsc\n\tldx\t#0";
const char *const ALLOC_BODY = "\ttsc\n\tsec\n\tsbc\tr0\n\ttcs\n\tina\n\tldx\t#0";
const char *const RESET_BODY = "\ttcs";

// ---- the support functions ----------------------------------------------------------
type_desc *pointer_type() {
  type_desc *t = new_type(T_NPOINTER, new_type(T_VOID, nullptr));
  resolve_pointer_kinds(t);
  return t;
}

int size_type_word() { return target_size_type & (TYPE_MASK | Q_UNSIGNED); }

// A parameter list: `parameter` (nullptr: none), then the closing void.
struct_desc *parameter_list(type_desc *parameter, int reg) {
  int n = parameter ? 2 : 1;
  struct_desc *sd = new_struct_desc(n);
  for (int i = 0; i < n; ++i) {
    sd->members[i].identifier = empty_identifier;
    sd->members[i].align = 1;
  }
  if (parameter) {
    parameter->reg = reg;
    sd->members[0].type = parameter;
    sd->members[0].align = type_align(parameter);
    sd->members[0].reg = reg;
  }
  sd->members[n - 1].type = new_type(T_VOID, nullptr);
  add_sd(sd, T_FUNCTION);
  set_sd_complete(sd);
  return sd;
}

void declare_support(const char *name, type_desc *result, type_desc *parameter, int reg, const char *body) {
  type_desc *ft = new_type(T_FUNCTION, result);
  ft->exact = parameter_list(parameter, reg);
  var_desc *v = add_var(name, ft, SC_EXTERN, nullptr);
  v->nesting = 0;
  fi_of(v)->inline_asm = mystrdup(body);
}

void declare_save_function() {
  if (!find_ext_var(vla_save_function)) declare_support(vla_save_function, pointer_type(), nullptr, 0, SAVE_BODY);
}

void declare_alloc_function() {
  if (find_ext_var(vla_alloc_function)) return;
  declare_support(vla_alloc_function, pointer_type(), new_type(size_type_word(), nullptr), REGISTER_R0, ALLOC_BODY);
}

void declare_reset_function() {
  if (find_ext_var(vla_reset_function)) return;
  // Its body moves A to the stack pointer, whatever the calling convention.
  type_desc *parameter = pointer_type();
  int reg = type_size(parameter) > 2 ? REGISTER_AX : REGISTER_A;
  declare_support(vla_reset_function, new_type(T_VOID, nullptr), parameter, reg, RESET_BODY);
}

// The ICs of the stack-pointer handling stay even after a `bra`: the jump
// fixes follow the saves and restores along the list.
struct keep_code {
  bool old = keep_unreachable_code;
  keep_code() { keep_unreachable_code = true; }
  ~keep_code() { keep_unreachable_code = old; }
};

// The stack-pointer ICs are made in dead code too: a label there can make
// the rest of the scope reachable (goto, case), and the jump checks need the
// save of the scope to find jumps into it; an unsaved stack pointer would be
// restored from an unset variable.
struct live_code {
  bool old = ic_suppressed;
  live_code() { ic_suppressed = false; }
  ~live_code() { ic_suppressed = old; }
};

// ---- ICs ------------------------------------------------------------------------------
operand variable_operand(var_desc *v) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  return o;
}

operand constant_operand(int64_t value, int typf) {
  operand o{};
  o.flags = OP_CONST;
  o.val = make_int_constant(value, typf);
  return o;
}

void append_move(const operand &source, const operand &target, int typf) {
  IC *p = new_IC();
  p->code = IC_MOVE;
  p->typf = typf;
  p->q1 = source;
  p->q2.val.vmax = sizetab[type_code_of(typf)];
  p->z = target;
  append_ic(p);
}

int pointer_word() {
  type_desc *p = pointer_type();
  int w = p->flags;
  freetyp(p);
  return w;
}

// Moves the result of a call of a support function into `target`.
void move_call_result(const char *name, ExprNode *argument, var_desc *target) {
  ExprNode *call = lower_library_call(name, argument, nullptr);
  if (!call) return;  // the source declares the name otherwise (reported)
  append_move(call->o, variable_operand(target), pointer_word());
  free_tree(call);
}

var_desc *new_temporary(int typf) { return add_var("", new_type(typf, nullptr), SC_AUTO, nullptr); }

bool has_run_time_count(const type_desc *t) {
  for (; t && type_code_of(t->flags) == T_ARRAY; t = t->next)
    if (t->dsize) return true;
  return false;
}

// Size in bytes of an array type with run-time counts: one mul per level.
operand run_time_size(const type_desc *t) {
  int st = size_type_word();
  if (type_code_of(t->flags) != T_ARRAY || !has_run_time_count(t)) return constant_operand(type_size(t), st);
  operand count = t->dsize ? variable_operand(t->dsize) : constant_operand(t->size, st);
  operand element = run_time_size(t->next);
  operand z = variable_operand(new_temporary(st));
  IC *p = new_IC();
  p->code = IC_MUL;
  p->typf = st;
  p->q1 = count;
  p->q2 = element;
  p->z = z;
  append_ic(p);
  return z;
}

void reset_stack_pointer(var_desc *save) {
  declare_reset_function();
  operand o = variable_operand(save);
  ExprNode *call = lower_library_call(vla_reset_function, operand_node(&o, pointer_word()), nullptr);
  if (call) free_tree(call);
}

// ---- jump fixes ----------------------------------------------------------------------------
using save_stack = std::vector<var_desc *>;

struct jump_walk {
  std::unordered_set<const var_desc *> saves;   // save variables of the function
  std::unordered_map<int, save_stack> at_label;
};

bool is_call_of(const IC *p, const char *name) {
  return p->code == IC_CALL && (p->q1.flags & (OP_VAR | DREFOBJ)) == OP_VAR && p->q1.v && p->q1.v->identifier &&
         std::string_view(p->q1.v->identifier) == name;
}

// The ICs that change the active saves: the store of __oldvlasp's result into
// a save variable pushes, a call of __resetvlasp pops.
void track(const IC *p, const jump_walk &w, save_stack &active) {
  if ((p->z.flags & (OP_VAR | DREFOBJ)) == OP_VAR && w.saves.count(p->z.v)) {
    if (active.size() >= MAX_ACTIVE_SAVES) ierror(0);
    active.push_back(p->z.v);
  } else if (is_call_of(p, vla_reset_function) && !active.empty()) {
    active.pop_back();
  }
}

void collect_saves(jump_walk &w) {
  bool after_save_call = false;
  for (IC *p = first_ic; p; p = p->next) {
    if (is_call_of(p, vla_save_function)) after_save_call = true;
    else if (after_save_call && (p->z.flags & (OP_VAR | DREFOBJ)) == OP_VAR && !(p->z.flags & OP_SCRATCH)) {
      w.saves.insert(p->z.v);
      after_save_call = false;
    }
  }
}

void record_labels(jump_walk &w) {
  save_stack active;
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code == IC_LABEL) w.at_label[p->typf] = active;
    track(p, w, active);
  }
}

// Inserts the ICs appended by `emit` before `position` (the list goes on after them).
template <typename F>
void insert_before(IC *position, F emit) {
  IC *old_last = last_ic;
  IC *rest = position;
  // Detach the tail starting at `position`, append, reattach.
  IC *before = position->prev;
  if (before) before->next = nullptr;
  else first_ic = nullptr;
  last_ic = before;
  {
    keep_code keep;
    emit();
  }
  IC *new_last = last_ic;
  if (new_last) new_last->next = rest;
  else first_ic = rest;
  rest->prev = new_last;
  last_ic = old_last;
}

void generate_sp_adjust(IC *branch, var_desc *save) {
  if (debug_mask & function_detail::DEBUG_FUNCTIONS) printf("generating sp-adjust\n");
  if (branch->code == IC_BRA) {
    insert_before(branch, [&] { reset_stack_pointer(save); });
    return;
  }
  int target = branch->typf;
  int skip = new_label();
  insert_before(branch, [&] {
    IC *inverse = new_IC();
    inverse->code = complement_branch(branch->code);
    inverse->typf = skip;
    append_ic(inverse);
    reset_stack_pointer(save);
    IC *bra = new_IC();
    bra->code = IC_BRA;
    bra->typf = target;
    append_ic(bra);
    gen_label(skip);
  });
  remove_IC(branch);
}

// Whether the branch leaves or enters saved scopes; reports entering.
var_desc *needed_reset(const IC *branch, const save_stack &from, const save_stack &to) {
  if (to.size() > from.size() || (to.size() == from.size() && !to.empty() && to.back() != from.back())) {
    diag_pos.have_ic = true;
    diag_pos.ic_line = branch->line;
    diag_pos.ic_file = branch->file;
    error(MSG_JUMP_INTO_VLA_SCOPE);
    diag_pos.have_ic = false;
    return nullptr;
  }
  if (to.size() == from.size()) return nullptr;
  var_desc *save = from[to.size()];
  if (debug_mask & function_detail::DEBUG_FUNCTIONS) printf("have to set sp to %p\n", static_cast<void *>(save));
  return save;
}

}  // namespace

// ---- entries ------------------------------------------------------------------------------

void vla_declared(var_desc *v) {
  // Static and external ones get "variable-length array must have auto
  // storage-class" from the declaration checks, once.
  if (v->storage_class != SC_AUTO && v->storage_class != SC_REGISTER) return;
  keep_code keep;
  live_code live;
  current_definition.uses_vla = true;
  if (current_definition.function) fi_of(current_definition.function)->flags |= FI_USES_VLA;
  if (!vla_save(nesting)) {
    declare_save_function();
    var_desc *save = add_var("", pointer_type(), SC_AUTO, nullptr);
    set_vla_save(save);
    move_call_result(vla_save_function, nullptr, save);
  }
  declare_alloc_function();
  operand size = run_time_size(v->vtyp);
  move_call_result(vla_alloc_function, operand_node(&size, size_type_word()), v);
}

void vla_dimension(var_desc *count, ExprNode *size) {
  int st = size_type_word();
  lower_value(size, st);
  append_move(size->o, variable_operand(count), st);
  free_tree(size);
}

void vla_restore() {
  var_desc *save = vla_save(nesting);
  if (!save) return;
  keep_code keep;
  live_code live;
  if (nesting == 1) function_detail::place_exit_label();
  reset_stack_pointer(save);
}

namespace function_detail {

void fix_vla_jumps() {
  if (debug_mask & DEBUG_FUNCTIONS) printf("searching for vla-jump-fixes\n");
  jump_walk w;
  collect_saves(w);
  record_labels(w);
  save_stack active;
  for (IC *p = first_ic; p;) {
    IC *next = p->next;
    if (is_branch_code(p->code)) {
      auto it = w.at_label.find(p->typf);
      if (it != w.at_label.end())
        if (var_desc *save = needed_reset(p, active, it->second)) generate_sp_adjust(p, save);
    } else {
      track(p, w, active);
    }
    p = next;
  }
}

}  // namespace function_detail
