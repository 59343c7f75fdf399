// Scratch registers: state, choice, allocation and release, scratch operands
// and temporaries, save variables, reviving a released register.
#include "ic/scratch.h"

#include <cstdio>

#include "frontend/declaration_symbols.h"
#include "frontend/type_expr.h"
#include "ic/calls.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

// Tracks which machine registers are in use while a function is lowered, and records allocations
// and releases as allocreg and freereg ICs in the function's list. new_scratch asks
// get_scratch_register for a register and falls back to a temporary variable; release_scratch
// hands the register back through free_register. All of this shares one global state tied to
// typing.current_function, which follow_current_function clears when the function changes. A
// register pair and its halves have separate state entries that must be kept in step. While
// ic_suppressed is set, nothing is marked and no IC is appended.
scratch_registers scratch;

namespace {

constexpr int64_t OPT_ON_BIT = 2;

bool opt_on() { return (optflags & OPT_ON_BIT) != 0; }
bool traced() { return (debug_mask & DEBUG_SCRATCH) != 0; }

// Inverts register_pair_halves into pair_of, once per run. Entries that no pair fills stay 0 from
// static initialization, which pair_of_half reports as "no pair".
void build_pairs() {
  if (scratch.pairs_built) return;
  for (int r = 1; r <= MAXR; r++) {
    int h[2];
    if (register_pair_halves(r, h)) {
      if (h[0] > 0 && h[0] <= MAXR) scratch.pair_of[h[0]] = r;
      if (h[1] > 0 && h[1] <= MAXR) scratch.pair_of[h[1]] = r;
    }
  }
  scratch.pairs_built = true;
}

bool halves_of(int r, int h[2]) { return r > 0 && r <= MAXR && register_pair_halves(r, h) != 0; }

void append_reg_ic(int code, int r) {
  IC *p = new_IC();
  p->code = code;
  p->q1.flags = OP_REG;
  p->q1.reg = r;
  append_ic(p);
}

bool reserved(int r) { return regsa[r] != 0; }



// A pair qualifies only if neither half is reserved in regsa; register_is_free has already checked
// that both halves are free.
bool candidate(int r, int typf, int mode) {
  if (!register_is_free(r) || reserved(r)) return false;
  if (!register_usable(r, typf, mode)) return false;
  int h[2];
  if (halves_of(r, h) && (reserved(h[0]) || reserved(h[1]))) return false;
  return true;
}

int scratch_mode(int typf) { return is_pointer_code(type_code_of(typf)) ? 1 : 0; }

// IC before `p` that may change register r: a call whose changed set has r.
bool call_changes(const IC *p, int r) {
  if (p->code != IC_CALL) return false;
  // Only a direct call names its callee; a call through a dereferenced operand passes nullptr
  // instead.
  const var_desc *callee = (p->q1.flags & (OP_VAR | DREFOBJ)) == OP_VAR ? p->q1.v : nullptr;
  uint64_t changed = call_changed_registers(callee);
  // The mask holds one bit per register number, so this test needs numbers below 64. A pair counts
  // as changed as soon as one of its halves is.
  if (changed & (uint64_t{1} << r)) return true;
  int h[2];
  if (halves_of(r, h)) return (changed & ((uint64_t{1} << h[0]) | (uint64_t{1} << h[1]))) != 0;
  return false;
}

void link_before(IC *at, IC *p) {
  p->next = at;
  p->prev = at->prev;
  if (at->prev) at->prev->next = p;
  else first_ic = p;
  at->prev = p;
}

void link_after(IC *at, IC *p) {
  p->prev = at;
  p->next = at->next;
  if (at->next) at->next->prev = p;
  else last_ic = p;
  at->next = p;
}

// The last IC that takes the call's result: its get-return (with the
// allocreg of the register receiving it) stays next to the call, so that a
// restored register cannot overwrite the returned value first.
IC *after_call_results(IC *call) {
  IC *at = call;
  for (;;) {
    IC *n = at->next;
    if (n && n->code == IC_GETRETURN) at = n;
    else if (n && n->code == IC_ALLOCREG && n->next && n->next->code == IC_GETRETURN) at = n->next;
    else return at;
  }
}

}  // namespace

void follow_current_function() {
  if (scratch.function != typing.current_function) reset_scratch_registers();
}

// Clears only what belongs to a function; priority and pair_of describe the target and survive.
void reset_scratch_registers() {
  scratch.function = typing.current_function;
  for (int r = 0; r <= MAXR; r++) {
    scratch.state[r] = REG_FREE;
    scratch.use_count[r] = 0;
    scratch.saves[r].clear();
  }
  build_pairs();
}

int64_t register_allocations(int r) {
  follow_current_function();
  return r > 0 && r <= MAXR ? scratch.use_count[r] : 0;
}

bool register_is_allocated(int r) {
  follow_current_function();
  return r > 0 && r <= MAXR && scratch.state[r] != REG_FREE;
}

bool register_is_free(int r) {
  follow_current_function();
  if (r <= 0 || r > MAXR || scratch.state[r] != REG_FREE) return false;
  int h[2];
  if (halves_of(r, h)) return scratch.state[h[0]] == REG_FREE && scratch.state[h[1]] == REG_FREE;
  return true;
}

int pair_of_half(int r) {
  build_pairs();
  return r > 0 && r <= MAXR ? scratch.pair_of[r] : 0;
}

bool registers_overlap(int a, int b) {
  if (a <= 0 || b <= 0) return false;
  if (a == b) return true;
  return pair_of_half(a) == b || pair_of_half(b) == a;
}

// Does not check that r is free, so the caller must have. The count goes up for r alone, even when
// r is a pair and both halves are marked.
void allocate_register(int r) {
  follow_current_function();
  if (ic_suppressed || r <= 0 || r > MAXR) return;
  if (traced()) std::printf("allocated %s\n", regnames[r]);
  scratch.use_count[r]++;
  scratch.state[r] = REG_SCRATCH;
  int h[2];
  if (halves_of(r, h)) scratch.state[h[0]] = scratch.state[h[1]] = REG_SCRATCH;
  append_reg_ic(IC_ALLOCREG, r);
}

int get_scratch_register(int typf, int mode) {
  follow_current_function();
  build_pairs();
  int best = 0;
  for (int r = 1; r <= MAXR; r++) {
    if (!candidate(r, typf, mode)) continue;
    // The strict comparison lets the lowest number win a tie: with priorities 0, 5, 5 for
    // registers 1 to 3, register 2 is chosen.
    if (!best || scratch.priority[r] > scratch.priority[best]) best = r;
  }
  if (!best) {
    if (debug_mask & DEBUG_SCRATCH_FAIL) std::printf("Couldn't allocate register for type %d\n", typf);
    return 0;
  }
  if (traced()) std::printf("alloc %s\n", regnames[best]);
  allocate_register(best);
  return best;
}

void free_register(int r) {
  follow_current_function();
  if (ic_suppressed || r <= 0 || r > MAXR) return;
  if (scratch.state[r] == REG_FREE) {
    if (cross_module) return;
    std::printf("Register %d(%s):\n", r, regnames[r]);
    ierror(0);
    return;
  }
  if (traced()) std::printf("freed %s\n", regnames[r]);
  IC *p = new_IC();
  p->code = IC_FREEREG;
  p->q1.flags = OP_REG;
  p->q1.reg = r;
  scratch.state[r] = REG_FREE;
  int pair = pair_of_half(r);
  // Releasing one half ends the allocation of the whole pair, while the other half keeps its own
  // state. register_is_free still refuses the pair until that half is released too.
  if (pair && scratch.state[pair] != REG_FREE) {
    int h[2];
    halves_of(pair, h);
    if (scratch.state[h[0]] == REG_FREE || scratch.state[h[1]] == REG_FREE) scratch.state[pair] = REG_FREE;
  }
  int h[2];
  if (halves_of(r, h)) {
    for (int k = 0; k < 2; k++) {
      int half = h[k];
      // A half marked REG_KEEP outlives its pair: it only loses the mark, and the freereg names
      // the other half. For a pair of 1 and 2 with 1 kept, the IC frees 2 and register 1 stays
      // allocated.
      if (scratch.state[half] & REG_KEEP) {
        scratch.state[half] &= ~REG_KEEP;
        if (traced()) std::printf("keep %s\n", regnames[half]);
        p->q1.reg = h[1 - k];
      } else {
        scratch.state[half] = REG_FREE;
      }
    }
  }
  append_ic(p);
}

// Records and frees r together with the entries that would block it: both halves of a pair, or the
// pair that a half belongs to. The sibling of a half is left alone.
register_set_aside set_register_aside(int r) {
  follow_current_function();
  register_set_aside s;
  if (r <= 0 || r > MAXR) return s;
  int h[2];
  auto keep = [&s](int reg) {
    if (reg <= 0) return;
    s.regs[s.count] = reg;
    s.states[s.count++] = scratch.state[reg];
    scratch.state[reg] = REG_FREE;
  };
  keep(r);
  if (halves_of(r, h)) {
    keep(h[0]);
    keep(h[1]);
  } else {
    keep(pair_of_half(r));
  }
  return s;
}

// Overwrites the current states, so anything allocated in these registers in between must have
// been released before.
void take_register_back(const register_set_aside &s) {
  for (int i = 0; i < s.count; i++) scratch.state[s.regs[i]] = s.states[i];
}

void revive_register(int r) {
  follow_current_function();
  if (ic_suppressed || r <= 0 || r > MAXR) return;
  IC *p = last_ic;
  // Walks back from the end of the list to the latest freereg of r, wrapping each call on the way
  // that changes r. For "freereg r, call, getreturn" the result is "save r, call, getreturn,
  // restore r".
  while (p && !(p->code == IC_FREEREG && p->q1.reg == r)) {
    // Taken before the save is linked in front of p, so that the walk does not visit the inserted
    // IC.
    IC *prev = p->prev;
    if (call_changes(p, r) && !reserved(r)) {
      // r was free since that freereg: no saved value of r waits meanwhile.
      var_desc *save = take_save_variable(r);
      link_before(p, new_register_save_ic(IC_MOVEFROMREG, r, save));
      link_after(after_call_results(p), new_register_save_ic(IC_MOVETOREG, r, save));
      // Given back at once, because the save and restore around one call never overlap those of
      // the next, and one variable can serve them all.
      give_back_save_variable(r, save);
    }
    p = prev;
  }
  if (!p) ierror(0);
  // With the freereg gone the earlier allocreg covers r again, so no new allocreg is appended and
  // the use count stays as it is.
  remove_IC(p);
  scratch.state[r] = REG_SCRATCH;
  int h[2];
  if (halves_of(r, h)) scratch.state[h[0]] = scratch.state[h[1]] = REG_SCRATCH;
}

// ---- temporaries and scratch operands ------------------------------------------

var_desc *new_temporary(int typf, const type_desc *t) {
  type_desc *copy;
  if (t) {
    copy = clone_typ(t);
  } else {
    int code = type_code_of(typf);
    // A type word alone does not describe the members or extent of these types, so they need a
    // full type to copy.
    if (code == T_ARRAY || is_struct_or_union_code(code) || code == T_FUNCTION) ierror(0);
    copy = new_typ();
    copy->flags = typf;
    if (is_pointer_code(code)) {
      copy->next = new_typ();
      copy->next->flags = T_VOID;
    }
  }
  return add_var("", copy, SC_AUTO, nullptr);
}

operand new_scratch_temporary(int typf, const type_desc *t) {
  operand o{};
  // A placeholder that creates no variable and marks no register. It must be released while
  // suppression still holds, or release_scratch would try to free register 1.
  if (ic_suppressed) {
    o.flags = OP_REG | OP_SCRATCH;
    o.reg = 1;
    return o;
  }
  o.flags = OP_VAR | OP_SCRATCH;
  o.v = new_temporary(typf, t);
  return o;
}

operand new_scratch(int typf, const type_desc *t) {
  operand o{};
  if (ic_suppressed) {
    o.flags = OP_REG | OP_SCRATCH;
    o.reg = 1;
    return o;
  }
  if (!opt_on()) {
    int code = type_code_of(typf);
    if (is_scalar_code(code) || is_vector_code(code)) {
      int r = get_scratch_register(typf, scratch_mode(typf));
      if (r) {
        o.flags = OP_REG | OP_SCRATCH;
        o.reg = r;
        return o;
      }
    }
  }
  return new_scratch_temporary(typf, t);
}

void release_scratch(const operand *o) {
  if (!o || ic_suppressed) return;
  // OP_VAR must be clear, so temporary variables pass through untouched; flags outside the mask do
  // not matter.
  if ((o->flags & (OP_REG | OP_SCRATCH | OP_VAR)) == (OP_REG | OP_SCRATCH)) free_register(o->reg);
}

// Returns an idle variable from an open block, or makes a new one. If an outer call's saved value
// of r is still waiting, its slot is skipped and the inner call gets a second variable.
var_desc *take_save_variable(int r) {
  follow_current_function();
  std::vector<save_slot> &slots = scratch.saves[r];
  // The frame slot of a variable of a closed block goes to the next sibling
  // block, so a save variable serves only while its block is open.
  for (size_t i = slots.size(); i-- > 0;)
    if (!block_is_open(slots[i].block)) slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
  for (save_slot &s : slots) {
    if (s.holds_value) continue;
    s.holds_value = true;
    return s.var;
  }
  // A register without a type of its own in regtype is saved as an int.
  int code = regtype[r] ? regtype[r] : T_INT;
  var_desc *v = new_temporary(code, nullptr);
  v->flags |= V_ADDRESS_TAKEN;
  slots.push_back(save_slot{v, current_block(), true});
  return v;
}

void give_back_save_variable(int r, var_desc *save) {
  for (save_slot &s : scratch.saves[r])
    if (s.var == save) s.holds_value = false;
}

void connect_scratch_hooks() { release_scratch_register = free_register; }

IC *new_register_save_ic(int code, int r, var_desc *save) {
  IC *p = new_IC();
  p->code = code;
  p->typf = regtype[r];
  operand reg{};
  reg.flags = OP_REG;
  reg.reg = r;
  operand var{};
  var.flags = OP_VAR;
  var.v = save;
  if (code == IC_MOVEFROMREG) {
    p->q1 = reg;
    p->z = var;
  } else {
    p->q1 = var;
    p->z = reg;
  }
  // revive_register links these ICs into the middle of the list itself, so they get their source
  // position here.
  p->line = current_line;
  p->file = current_file;
  save->flags |= V_USED | V_ASSIGNED;
  return p;
}
