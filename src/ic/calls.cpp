// Call sequences: arguments (last first) pushed or moved into their
// registers, registers saved around the call, the call IC, the returned
// value, and the release or reload of the argument registers afterwards.
#include "ic/calls.h"

#include <cstdio>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

constexpr int64_t OPT_ON_BIT = 2;

bool opt_on() { return (optflags & OPT_ON_BIT) != 0; }
bool traced() { return (debug_mask & DEBUG_SCRATCH) != 0; }
uint64_t bit(int r) { return r > 0 && r <= MAXR ? uint64_t{1} << r : 0; }

// Bits of r and of the registers it overlaps (its halves, or its pair).
uint64_t overlap_bits(int r) {
  uint64_t m = bit(r);
  int h[2];
  if (r > 0 && register_pair_halves(r, h)) m |= bit(h[0]) | bit(h[1]);
  m |= bit(pair_of_half(r));
  return m;
}

int word_of_type(const type_desc *t) {
  if (!t) return T_INT;
  int code = type_code_of(t->flags);
  if (code == T_ENUM) code = T_INT;
  return code | (t->flags & (Q_UNSIGNED | Q_VOLATILE | Q_CONST | Q_BOOL));
}

bool aggregate_code(int code) { return code == T_ARRAY || is_struct_or_union_code(code) || is_vector_code(code); }

int64_t round_up(int64_t v, int64_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

operand reg_operand(int r) {
  operand o{};
  o.flags = OP_REG;
  o.reg = r;
  return o;
}

operand var_operand(var_desc *v) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  return o;
}

// Register of a scratch register operand (also a dereferenced one), else 0.
int scratch_reg_of(const operand &o) {
  return (o.flags & (OP_REG | OP_SCRATCH | OP_VAR)) == (OP_REG | OP_SCRATCH) ? o.reg : 0;
}

// One register loaded for the call being built.
struct reg_entry {
  int reg;
  var_desc *save;       // save variable of the register's previous content (or nullptr)
  int saved_reg;        // the register that was saved (reg, or one half of it)
  int lone_half;        // the other half, allocated for the argument alone (or 0)
  var_desc *temp;       // optimizer on: the temporary holding the value
  int typf;
  bool hidden;          // the hidden result pointer
  bool shared;          // another argument of this call loaded the register first
};

struct call_build {
  var_desc *callee = nullptr;         // direct calls
  const type_desc *ftype = nullptr;   // the function type
  std::vector<IC *> args;             // argument ICs in order of appending
  std::vector<reg_entry> reglist;
  uint64_t arg_regs = 0;              // registers loaded with arguments of this call, and what they overlap
  uint64_t loaded = 0;                // exactly the registers loaded with arguments
  int64_t pushed = 0;
};

// Appends p; returns the IC that now stands for it in the list (the IC it
// was combined into), or nullptr when it was dropped.
IC *append_entered(IC *p) {
  IC *before = last_ic;
  operand z = p->z;
  append_ic(p);
  if (last_ic != before) return last_ic;
  if (before && z.flags && same_operand(&before->z, &z)) return before;
  return nullptr;
}

void enter(call_build &cb, IC *p) {
  if (IC *e = append_entered(p)) cb.args.push_back(e);
}

int64_t size_of(int typf, const type_desc *t) {
  int code = type_code_of(typf);
  if (aggregate_code(code)) return t ? type_size(t) : 0;
  return code <= MAX_TYPE ? sizetab[code] : 0;
}

// A move of a value of type typf (t: its type, needed for aggregates) with
// the size in q2 like every move.
IC *move_ic(const operand &from, const operand &to, int typf, const type_desc *t) {
  IC *p = new_IC();
  p->code = IC_MOVE;
  p->typf = typf;
  p->q1 = from;
  p->q2.val.vmax = size_of(typf, t);
  if (aggregate_code(type_code_of(typf)) && t) p->typf2 = static_cast<int>(type_align(t));
  p->z = to;
  return p;
}

void show_state(int r) {
  if (!traced()) return;
  int h[2];
  if (register_pair_halves(r, h))
    std::printf("reg[%s]=%d reg[%s]=%d ", regnames[h[0]], scratch.state[h[0]], regnames[h[1]], scratch.state[h[1]]);
  else
    std::printf("reg[%s]=%d ", regnames[r], scratch.state[r]);
}

void mark_argument(int r) {
  scratch.state[r] |= REG_SCRATCH | REG_ARGUMENT;
  int h[2];
  if (register_pair_halves(r, h)) {
    scratch.state[h[0]] |= REG_SCRATCH | REG_ARGUMENT;
    scratch.state[h[1]] |= REG_SCRATCH | REG_ARGUMENT;
  }
}

void unmark_argument(int r) {
  scratch.state[r] &= ~REG_ARGUMENT;
  int h[2];
  if (register_pair_halves(r, h)) {
    scratch.state[h[0]] &= ~REG_ARGUMENT;
    scratch.state[h[1]] &= ~REG_ARGUMENT;
  }
}

void allocate_argument_register(int r, const char *form) {
  if (traced()) std::printf(form, regnames[r]);
  scratch.use_count[r]++;
  IC *p = new_IC();
  p->code = IC_ALLOCREG;
  p->q1 = reg_operand(r);
  append_ic(p);
  mark_argument(r);
}

var_desc *save_register(int r) {
  if (traced()) std::printf("save-reg %s\n", regnames[r]);
  var_desc *save = take_save_variable(r);
  append_ic(new_register_save_ic(IC_MOVEFROMREG, r, save));
  return save;
}

// Makes r ready to receive an argument: allocated, or its live value saved.
void claim_register(call_build &cb, reg_entry &e, int value_reg) {
  int r = e.reg;
  if (cb.arg_regs & bit(r)) {
    e.shared = true;  // released or reloaded through the first entry
  } else if (value_reg == r) {
    mark_argument(r);  // the value dies in this argument
  } else if (value_reg && pair_of_half(r) == value_reg) {
    // The value comes through the pair that r is a half of (a pointer read
    // from memory into one of its own halves): r stays allocated when the
    // pair is released after the move, so that later arguments cannot take it.
    scratch.state[r] |= REG_KEEP;
    mark_argument(r);
  } else if (register_is_free(r)) {
    allocate_argument_register(r, "allocated %s (1)\n");
  } else {
    int h[2];
    bool pair = register_pair_halves(r, h) != 0;
    if (pair && !scratch.state[r] && (!scratch.state[h[0]] || !scratch.state[h[1]])) {
      int live = scratch.state[h[0]] ? h[0] : h[1], other = live == h[0] ? h[1] : h[0];
      e.save = save_register(live);
      e.saved_reg = live;
      e.lone_half = other;
      allocate_argument_register(other, "allocated %s (half)\n");
      mark_argument(live);
    } else {
      e.save = save_register(r);
      e.saved_reg = r;
      mark_argument(r);
    }
  }
  cb.arg_regs |= overlap_bits(r);
  cb.loaded |= bit(r);
}

// The argument's type word, type and register from the prototype or the value.
struct arg_plan {
  int typf;
  const type_desc *type;
  int reg;  // 0 stack; negative: push and load the register
};

// The prototype's parameter entries (count without the end mark), or
// nullptr for a function type without a prototype.
const struct_desc *prototype_of(const type_desc *ft, int *count) {
  *count = 0;
  if (!ft || !ft->exact || ft->exact->count == 0) return nullptr;
  int n = ft->exact->count;
  const type_desc *last = ft->exact->members[n - 1].type;
  if (last && type_code_of(last->flags) == T_VOID) n--;
  *count = n;
  return ft->exact;
}

int promoted(int typf, bool in_prototype) {
  int code = type_code_of(typf);
  if (is_integer_code(code) && !(in_prototype && short_push)) return promote(typf);
  return typf;
}

const runtime_routine *routine_of(const var_desc *callee) {
  if (!callee || !(callee->flags & V_LIBRARY) || !callee->identifier) return nullptr;
  return find_runtime_routine(callee->identifier);
}

// The type word of an argument without a parameter: promoted, float as
// double, a pointer of the code generator's kind for its target.
int default_argument_word(const type_desc *t) {
  int typf = word_of_type(t);
  int code = type_code_of(typf);
  if (code == T_FLOAT) return T_DOUBLE | (typf & ~(TYPE_MASK | Q_UNSIGNED));
  if (is_pointer_code(code) && t && t->next)
    return pointer_kind_of_type(t->next) | (typf & ~(TYPE_MASK | Q_UNSIGNED));
  return promoted(typf, false);
}

// Where one argument travels, decided in argument order.  A parameter with
// an explicit register does not count as an argument register of the code
// generator's rule, as on the definition's side.  A runtime routine takes
// its arguments where the code generator's table says; one that the table
// lacks takes them on the stack, like the 64-bit routines of its family.
// Without a prototype the promoted argument type decides, just as the
// parameter type of a prototype would, so that a definition sees the same
// place either way; arguments for `...` go on the stack.
int argument_place(const call_build &cb, int i, const type_desc *t, int explicit_reg, bool vararg,
                   arg_state *state) {
  const runtime_routine *rr = routine_of(cb.callee);
  if (rr) return i < rr->arg_count ? rr->arg_reg[i] : 0;
  if (cb.callee && (cb.callee->flags & V_LIBRARY)) return 0;
  if (explicit_reg) return explicit_reg;
  return t ? argument_register(state, t, vararg ? 1 : 0, cb.ftype) : 0;
}

std::vector<arg_plan> plan_arguments(const call_build &cb, const std::vector<ExprNode *> &args, arg_state *state) {
  int count;
  const struct_desc *params = prototype_of(cb.ftype, &count);
  std::vector<arg_plan> plans;
  for (size_t k = 0; k < args.size(); k++) {
    int i = static_cast<int>(k);
    arg_plan p{};
    if (i < count && params->members[i].type) {
      const struct_member &m = params->members[i];
      p.type = m.type;
      p.typf = promoted(word_of_type(p.type), true);
      p.reg = argument_place(cb, i, m.type, m.reg, false, state);
    } else {
      p.type = args[k]->ntyp;
      p.typf = default_argument_word(p.type);
      type_desc passed = p.type ? *p.type : type_desc{};
      passed.flags = p.typf;
      bool beyond_prototype = params != nullptr;  // an argument for `...`
      p.reg = argument_place(cb, i, &passed, 0, beyond_prototype, state);
    }
    plans.push_back(p);
  }
  return plans;
}

void push_value(call_build &cb, const operand *value, int typf, const type_desc *t) {
  int64_t size = size_of(typf, t);
  int64_t slot = round_up(size, align_arguments);
  IC *p = new_IC();
  p->code = IC_PUSH;
  p->typf = typf;
  if (value) p->q1 = *value;
  p->q2.val.vmax = slot;
  p->z.val.vmax = size;  // the type's size (z itself stays absent)
  if (aggregate_code(type_code_of(typf)) && t) p->typf2 = static_cast<int>(type_align(t));
  // A push dropped as unreachable (after a return) leaves nothing to remove
  // when the call itself is kept behind a label of its arguments' code.
  size_t before = cb.args.size();
  enter(cb, p);
  if (cb.args.size() != before) cb.pushed += slot;
}

// Optimizer on: the value waits in a temporary until all arguments are done.
void queue_register_value(call_build &cb, int r, const operand &value, int typf, const type_desc *t, bool hidden) {
  reg_entry e{};
  e.reg = r;
  e.typf = typf;
  e.hidden = hidden;
  e.temp = new_temporary(typf, is_scalar_code(type_code_of(typf)) ? nullptr : t);
  append_ic(move_ic(value, var_operand(e.temp), typf, e.temp->vtyp));
  cb.reglist.push_back(e);
}

// Optimizer off: the value goes into r now.
void load_register(call_build &cb, int r, operand value, int typf, const type_desc *t, bool hidden) {
  show_state(r);
  int vr = scratch_reg_of(value);
  if (vr && vr != r && pair_of_half(vr) == r) {
    if (traced()) std::printf("copy regpair to temp %s\n", regnames[r]);
    operand tmp = new_scratch_temporary(typf, t);
    append_ic(move_ic(value, tmp, typf, t));
    value = tmp;
    vr = 0;
  }
  reg_entry e{};
  e.reg = r;
  e.typf = typf;
  e.hidden = hidden;
  claim_register(cb, e, vr);
  IC *m = move_ic(value, reg_operand(r), typf, t);
  enter(cb, m);
  if (traced()) std::printf("enter %s into reglist\n", regnames[r]);
  cb.reglist.push_back(e);
}

void pass_value(call_build &cb, const operand &value, int typf, const type_desc *t, int reg, bool hidden) {
  if (reg == 0) {
    push_value(cb, &value, typf, t);
    return;
  }
  int r = reg < 0 ? -reg : reg;
  if (reg < 0) {
    if (opt_on()) {
      var_desc *tmp = new_temporary(typf, is_scalar_code(type_code_of(typf)) ? nullptr : t);
      operand to = var_operand(tmp);
      append_ic(move_ic(value, to, typf, tmp->vtyp));
      push_value(cb, double_push ? &to : nullptr, typf, t);
      queue_register_value(cb, r, to, typf, t, hidden);
      return;
    }
    if (!double_push) {
      push_value(cb, nullptr, typf, t);
      load_register(cb, r, value, typf, t, hidden);
      return;
    }
    load_register(cb, r, value, typf, t, hidden);
    operand in_reg = reg_operand(r);
    push_value(cb, &in_reg, typf, t);
    return;
  }
  if (opt_on()) queue_register_value(cb, r, value, typf, t, hidden);
  else load_register(cb, r, value, typf, t, hidden);
}

void pass_argument(call_build &cb, ExprNode *arg, const arg_plan &plan) {
  lower_expr(arg, 0, 0);
  convert_result(arg, plan.typf);
  pass_value(cb, arg->o, plan.typf, plan.type, plan.reg, false);
}

// Optimizer on: the queued register values go into volatile register variables.
void move_queued_registers(call_build &cb, std::vector<var_desc *> &regvars) {
  for (reg_entry &e : cb.reglist) {
    type_desc *t = clone_typ(e.temp->vtyp);
    t->flags |= Q_VOLATILE;
    var_desc *rv = add_var("", t, SC_AUTO, nullptr);
    rv->reg = e.reg;
    regvars.push_back(rv);
    IC *m = move_ic(var_operand(e.temp), var_operand(rv), e.typf | Q_VOLATILE, rv->vtyp);
    if (e.hidden) append_ic(m);
    else enter(cb, m);
  }
}

bool affected(uint64_t changed, int r) { return (changed & overlap_bits(r)) != 0 && !regsa[r]; }

// Whether r is one of the registers of `set` (bit per register), a half of
// one of them or a pair with one of them as a half.  The other half of a
// pair one of whose halves is in the set does not overlap it.
bool overlaps_any(int r, uint64_t set) {
  for (int k = 1; k <= MAXR; k++)
    if ((set & bit(k)) && registers_overlap(r, k)) return true;
  return false;
}

uint64_t saved_mask(const saved_registers &saved) {
  uint64_t m = 0;
  for (const saved_register &s : saved) m |= bit(s.reg);
  return m;
}

// Saved in order from register 61 down to 1.
saved_registers save_around(const var_desc *callee, uint64_t except) {
  uint64_t changed = call_changed_registers(callee);
  saved_registers saved;
  for (int r = MAXR; r >= 1; r--) {
    if (!scratch.state[r] || !affected(changed, r)) continue;
    if (overlaps_any(r, except | saved_mask(saved))) continue;
    var_desc *save = take_save_variable(r);
    append_ic(new_register_save_ic(IC_MOVEFROMREG, r, save));
    saved.push_back(saved_register{r, save});
  }
  return saved;
}

// Restored from register 1 up to 61; a register that receives the result
// keeps it, and its saved value is dropped.
void restore_saved(const saved_registers &saved, uint64_t except) {
  for (size_t i = saved.size(); i-- > 0;) {
    const saved_register &s = saved[i];
    if (!overlaps_any(s.reg, except)) append_ic(new_register_save_ic(IC_MOVETOREG, s.reg, s.save));
    give_back_save_variable(s.reg, s.save);
  }
}

uint64_t restore_targets(const call_build &cb, const saved_registers &saved) {
  uint64_t m = 0;
  for (const saved_register &s : saved) m |= overlap_bits(s.reg);
  for (const reg_entry &e : cb.reglist)
    if (e.save) m |= overlap_bits(e.saved_reg);
  return m;
}

bool result_register_ok(int r, int typf, uint64_t restored) {
  return register_is_free(r) && !regsa[r] && register_usable(r, typf, -1) && !(overlap_bits(r) & restored);
}

// Where the returned value goes without the optimizer.
operand result_location(int typf, const type_desc *rt, uint64_t restored) {
  int r = return_register(rt);
  if (r <= 0 || !result_register_ok(r, typf, restored)) {
    r = 0;
    for (int k = 1; k <= MAXR && !r; k++)
      if (result_register_ok(k, typf, restored)) r = k;
  }
  if (!r) return new_scratch_temporary(typf, rt);
  allocate_register(r);
  operand o = reg_operand(r);
  o.flags |= OP_SCRATCH;
  return o;
}

void release_argument_registers(call_build &cb) {
  for (reg_entry &e : cb.reglist) {
    if (e.shared) continue;
    if (!e.save) {
      unmark_argument(e.reg);
      free_register(e.reg);
      continue;
    }
    append_ic(new_register_save_ic(IC_MOVETOREG, e.saved_reg, e.save));
    give_back_save_variable(e.saved_reg, e.save);
    unmark_argument(e.saved_reg);
    if (e.lone_half) {
      unmark_argument(e.lone_half);
      free_register(e.lone_half);
    }
  }
}

IC *last_get_return = nullptr;

void append_get_return(int typf, const operand &z) {
  IC *p = new_IC();
  p->code = IC_GETRETURN;
  p->typf = typf;
  p->z = z;
  append_ic(p);
  last_get_return = last_ic && last_ic->code == IC_GETRETURN ? last_ic : nullptr;
}

const type_desc *function_type_of(const ExprNode *f) {
  const type_desc *t = f ? f->ntyp : nullptr;
  if (t && is_pointer_code(type_code_of(t->flags))) t = t->next;
  return t;
}

bool is_function_variable(const operand &o) {
  return (o.flags & OP_VAR) && !(o.flags & DREFOBJ) && o.v && o.v->vtyp &&
         type_code_of(o.v->vtyp->flags) == T_FUNCTION;
}

// The call's q1: the function itself, or the dereferenced pointer.  A pointer
// that is not a plain variable is first copied into a temporary, so that the
// argument registers loaded later cannot overwrite it.
operand callee_operand(ExprNode *f, call_build &cb) {
  lower_expr(f, 0, 0);
  operand o = f->o;
  if (is_function_variable(o)) {  // the function itself, or its address
    cb.callee = o.v;
    o.flags = OP_VAR;
    o.val.vmax = 0;
    return o;
  }
  bool is_pointer = f->ntyp && is_pointer_code(type_code_of(f->ntyp->flags));
  int ptyp = is_pointer ? word_of_type(f->ntyp) : (o.dtyp ? o.dtyp : pointer_kind_of_type(f->ntyp));
  operand pointer = o;
  if (!is_pointer) {  // already the dereferenced pointer
    pointer.flags &= ~DREFOBJ;
    pointer.dtyp = 0;
  }
  if ((pointer.flags & (DREFOBJ | VARADR)) || scratch_reg_of(pointer) || !(pointer.flags & OP_VAR)) {
    operand tmp = new_scratch_temporary(ptyp, nullptr);
    append_ic(move_ic(pointer, tmp, ptyp, nullptr));
    pointer = tmp;
  }
  pointer.flags |= DREFOBJ;
  pointer.dtyp = ptyp;
  return pointer;
}

bool returns_through_memory(const type_desc *rt) {
  return rt && type_code_of(rt->flags) != T_VOID && return_register(rt) == 0;
}

}  // namespace

uint64_t call_changed_registers(const var_desc *callee) {
  if (callee && callee->fi && (callee->fi->flags & FI_ALL_REGS)) return callee->fi->regs_changed;
  if (const runtime_routine *rr = routine_of(callee)) return rr->changed_regs;
  uint64_t m = 0;
  for (int r = 1; r <= MAXR; r++)
    if (regscratch[r]) m |= bit(r);
  return m;
}

// While IC generation is suppressed only the operands are visited; the
// result is the dummy scratch.
void visit_suppressed_call(ExprNode *call) {
  lower_expr(call->left, 0, 0);
  for (ArgEntry *a = call->alist; a; a = a->next) lower_expr(a->arg, 0, 0);
  const type_desc *ft = function_type_of(call->left);
  const type_desc *rt = ft ? ft->next : nullptr;
  call->o = operand{};
  if (rt && type_code_of(rt->flags) != T_VOID) call->o = new_scratch(word_of_type(rt), rt);
}

void gen_call(ExprNode *call) {
  follow_current_function();
  if (ic_suppressed) {
    visit_suppressed_call(call);
    return;
  }
  call_build cb;
  operand fn = callee_operand(call->left, cb);
  cb.ftype = function_type_of(call->left);
  const type_desc *rt = cb.ftype ? cb.ftype->next : nullptr;
  int rtypf = word_of_type(rt);

  std::vector<ExprNode *> args;
  for (ArgEntry *a = call->alist; a; a = a->next) args.push_back(a->arg);
  arg_state state{0, 0};
  bool hidden = returns_through_memory(rt);
  type_desc hidden_type{};
  int hidden_reg = 0;
  if (hidden) {
    hidden_type.flags = pointer_kind_of_type(rt);
    hidden_type.next = const_cast<type_desc *>(rt);
    hidden_reg = argument_register(&state, &hidden_type, 0, cb.ftype);
  }
  std::vector<arg_plan> plans = plan_arguments(cb, args, &state);

  for (size_t i = args.size(); i-- > 0;) pass_argument(cb, args[i], plans[i]);
  operand result_temp{};
  if (hidden) {
    result_temp = new_scratch_temporary(rtypf, rt);
    operand address = result_temp;
    address.flags = (address.flags & ~OP_SCRATCH) | VARADR;
    pass_value(cb, address, hidden_type.flags, &hidden_type, hidden_reg, true);
  }
  std::vector<var_desc *> regvars;
  if (opt_on()) move_queued_registers(cb, regvars);
  saved_registers saved;
  if (!opt_on()) saved = save_around(cb.callee, cb.loaded);

  IC *c = new_IC();
  c->code = IC_CALL;
  c->typf = cb.ftype ? cb.ftype->flags & TYPE_MASK : T_FUNCTION;
  c->q1 = fn;
  c->q2.val.vmax = cb.pushed;
  c->arg_cnt = static_cast<int>(cb.args.size());
  if (c->arg_cnt) {
    c->arg_list = static_cast<IC **>(mymalloc(sizeof(IC *) * cb.args.size()));
    for (size_t k = 0; k < cb.args.size(); k++) c->arg_list[k] = cb.args[k];
  }
  append_ic(c);
  for (var_desc *rv : regvars) {
    IC *n = new_IC();
    n->code = IC_NOP;
    n->q1 = var_operand(rv);
    append_ic(n);
  }

  last_get_return = nullptr;
  call->o = operand{};
  int rcode = type_code_of(rtypf);
  if (rt && rcode != T_VOID) {
    if (hidden) {
      call->o = result_temp;
    } else if (is_struct_or_union_code(rcode) || opt_on()) {
      call->o = is_struct_or_union_code(rcode) ? new_scratch_temporary(rtypf, rt) : new_scratch(rtypf, rt);
    } else {
      call->o = result_location(rtypf, rt, restore_targets(cb, saved));
    }
    append_get_return(rtypf, call->o);
  }
  if (!opt_on()) {
    uint64_t except = bit(scratch_reg_of(call->o));
    restore_saved(saved, except);
    release_argument_registers(cb);
  }
}

namespace {

// The arguments are passed last first: loading the second one into its
// argument register must not overwrite a first operand that still waits in
// that register (or is reached through it), so such an operand goes to
// memory first.  The register stays the caller's to release.
operand first_operand_out_of_registers(const char *name, const operand &q1, int t1) {
  if (!(q1.flags & OP_REG) || opt_on() || ic_suppressed) return q1;
  const runtime_routine *r = find_runtime_routine(name);
  int second = r && r->arg_count == 2 ? r->arg_reg[1] : 0;
  if (second <= 0 || !registers_overlap(q1.reg, second)) return q1;
  operand memory{};
  memory.flags = OP_VAR;
  memory.v = new_temporary(t1, nullptr);
  lower_detail::move_to(q1, memory, t1, nullptr);
  return memory;
}

}  // namespace

IC *gen_libcall(const char *name, const operand *q1, int t1, const operand *q2, int t2, operand *result,
                int result_typf) {
  operand first{};
  if (q1 && q2) {
    first = first_operand_out_of_registers(name, *q1, t1);
    q1 = &first;
  }
  ExprNode *a1 = q1 ? operand_node(q1, t1) : nullptr;
  ExprNode *a2 = q2 ? operand_node(q2, t2) : nullptr;
  last_get_return = nullptr;
  ExprNode *call = lower_library_call(name, a1, a2, result_typf);
  if (!call) {  // reported; the result reads as 0 so that the caller can go on
    if (result) {
      *result = operand{};
      result->flags = OP_CONST;
      result->val = make_int_constant(0, T_INT);
    }
    return nullptr;
  }
  IC *g = last_get_return;
  if (result) *result = call->o;
  free_tree(call);
  return g;
}

saved_registers save_registers_for_call(const var_desc *callee, uint64_t except) {
  return save_around(callee, except);
}

void restore_registers_after_call(const saved_registers &saved, uint64_t except) { restore_saved(saved, except); }
