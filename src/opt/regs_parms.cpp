// Loading of the parameters that arrive in registers: one move per parameter
// from its arrival register into its register or frame slot, ordered so that
// every register is read before it is overwritten.
#include <cstdio>
#include <vector>

#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/regs.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace regs_detail;

namespace {

struct given_register {
  const var_desc *v;
  int r;
};
std::vector<given_register> direct_loads;  // of the function being optimized

struct pending_move {
  var_desc *v;
  int source;          // register the value is in (0: in `saved`)
  var_desc *saved;     // temporary holding the value after a cycle was broken
  int target;          // register the parameter was given (0: its frame slot)
};

const char *name_of(const var_desc *v) { return v->identifier ? v->identifier : ""; }

// An old-style float parameter arrives as a double.
int arrival_type(const var_desc *v) {
  return (v->flags & V_FLOAT_AS_DOUBLE) ? T_DOUBLE : type_word(v->vtyp);
}

bool is_pair(int r) {
  int h[2];
  return r > 0 && r <= MAXR && register_pair_halves(r, h);
}

bool blocked(const std::vector<pending_move> &moves, size_t i) {
  if (!moves[i].target) return false;
  for (size_t k = 0; k < moves.size(); k++)
    if (k != i && regs_overlap(moves[i].target, moves[k].source)) return true;
  return false;
}

// The "allocreg" that simple_regs put at the head for the target register.
void remove_head_allocreg(int r) {
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code == IC_ALLOCREG && p->q1.reg == r) {
      remove_IC(p);
      return;
    }
  }
  ierror(0);
}

// The load itself: a move, or a convert when the arriving value has another
// type (a double for an old-style float, an int for a char in a register
// that cannot hold a char).
IC *load_ic(const pending_move &m) {
  var_desc *v = m.v;
  int typf = type_word(v->vtyp);
  int from = arrival_type(v);
  if (m.source && from == typf && type_code_of(typf) == T_CHAR && !register_usable(m.source, typf, 0)) from = T_INT;
  operand src = m.source ? register_operand(m.source) : variable_operand(m.saved, 0);
  operand dst = variable_operand(v, m.target);
  if (from != typf) return new_move(IC_CONVERT, typf, from, src, dst, 0);
  return new_move(IC_MOVE, typf, 0, src, dst, type_size(v->vtyp));
}

// The conversion of an old-style float may become a call of the run-time
// library, which may change the registers of parameters not stored yet: the
// arriving double is stored in a temporary first, and the conversion goes to
// `late`, which follows the loads of all parameters.
void emit_float_load(ic_chain &out, ic_chain &late, pending_move m) {
  if (m.source) {
    m.saved = new_temporary(T_DOUBLE, nullptr);
    m.saved->flags |= V_USED | V_ASSIGNED;
    chain_append(out, new_move(IC_MOVE, T_DOUBLE, 0, register_operand(m.source), variable_operand(m.saved, 0),
                               type_size(m.saved->vtyp)));
    chain_append(out, new_register_ic(IC_FREEREG, m.source));
    m.source = 0;
  }
  chain_append(late, load_ic(m));
}

void emit_load(ic_chain &out, ic_chain &late, const pending_move &m) {
  if (debug_mask & DEBUG_REGS_SIMPLE)
    std::printf("lop: %s(%s)->%s(%s)\n", register_name(m.source), name_of(m.v), register_name(m.target), name_of(m.v));
  if (m.target) remove_head_allocreg(m.target);
  if (m.source && m.source == m.target) {  // already where it belongs
    chain_append(out, new_register_ic(IC_ALLOCREG, m.target));
    return;
  }
  if (m.target) chain_append(out, new_register_ic(IC_ALLOCREG, m.target));
  if (m.v->flags & V_FLOAT_AS_DOUBLE) {
    emit_float_load(out, late, m);
    return;
  }
  chain_append(out, load_ic(m));
  if (m.source) chain_append(out, new_register_ic(IC_FREEREG, m.source));
}

// A register source that some pending move waits for.
bool awaited(const std::vector<pending_move> &moves, size_t i) {
  if (!moves[i].source) return false;
  for (size_t k = 0; k < moves.size(); k++)
    if (k != i && regs_overlap(moves[k].target, moves[i].source)) return true;
  return false;
}

// Breaks a cycle: the awaited source of one move (a pair first, else the
// lowest register) goes into a new temporary, which that move then reads.
// Every call removes one register source, so the loading ends.
void save_one_source(ic_chain &out, std::vector<pending_move> &moves) {
  size_t pick = moves.size();
  for (size_t i = 0; i < moves.size(); i++) {
    if (!awaited(moves, i)) continue;
    if (pick == moves.size()) {
      pick = i;
      continue;
    }
    bool better_pair = is_pair(moves[i].source) && !is_pair(moves[pick].source);
    bool same_kind = is_pair(moves[i].source) == is_pair(moves[pick].source);
    if (better_pair || (same_kind && moves[i].source < moves[pick].source)) pick = i;
  }
  if (pick == moves.size()) ierror(0);  // blocked moves always await a source
  pending_move &m = moves[pick];
  int typf = arrival_type(m.v);
  m.saved = new_temporary(typf, (m.v->flags & V_FLOAT_AS_DOUBLE) ? nullptr : m.v->vtyp);
  m.saved->flags |= V_USED | V_ASSIGNED;
  const type_desc *t = m.saved->vtyp;
  chain_append(out, new_move(IC_MOVE, typf, 0, register_operand(m.source), variable_operand(m.saved, 0),
                             t ? type_size(t) : 0));
  chain_append(out, new_register_ic(IC_FREEREG, m.source));
  m.source = 0;
}

// Every arrival register holds its parameter from the entry until its load
// has read it, so it is allocated from the head on: code that runs before
// that load (a value put aside in a free register) must not take it.
void hold_arrival_registers(ic_chain &out, const std::vector<pending_move> &moves) {
  for (const pending_move &m : moves)
    if (m.source && m.source != m.target) chain_append(out, new_register_ic(IC_ALLOCREG, m.source));
}

std::vector<pending_move> pending_moves(const register_parameter *params, int count) {
  std::vector<pending_move> moves;
  for (int i = 0; i < count; i++) moves.push_back(pending_move{params[i].v, params[i].arrival, nullptr, params[i].given});
  return moves;
}

}  // namespace

void give_parameter_register(const var_desc *v, int r) { direct_loads.push_back(given_register{v, r}); }

namespace regs_detail {

int given_parameter_register(const var_desc *v) {
  for (const given_register &g : direct_loads)
    if (g.v == v) return g.r;
  return 0;
}

}  // namespace regs_detail

void do_load_parms(const register_parameter *params, int count) {
  direct_loads.clear();
  std::vector<pending_move> moves = pending_moves(params, count);
  if (debug_mask & DEBUG_REGS_SIMPLE) {
    std::printf("do_load_parms:\n");
    for (const pending_move &m : moves)
      std::printf("%s->%s(%s)\n", register_name(m.source), register_name(m.target), name_of(m.v));
  }
  ic_chain out, late;
  hold_arrival_registers(out, moves);
  while (!moves.empty()) {
    bool took = false;
    for (size_t i = 0; i < moves.size();) {
      if (blocked(moves, i)) {
        i++;
        continue;
      }
      emit_load(out, late, moves[i]);
      moves.erase(moves.begin() + static_cast<long>(i));
      took = true;
    }
    if (!took) save_one_source(out, moves);
  }
  for (IC *p = late.first; p;) {
    IC *next = p->next;
    p->prev = p->next = nullptr;
    chain_append(out, p);
    p = next;
  }
  place_at_head(out);
}
