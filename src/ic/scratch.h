// Scratch registers of the function being lowered: their state, choice,
// allocation and release with allocreg/freereg ICs, scratch operands
// (registers without the optimizer, temporary variables with it), the save
// variables of registers kept across calls, and reviving a released register.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"

struct IC;
struct operand;
struct type_desc;
struct var_desc;

// ---- register state ---------------------------------------------------------------
enum reg_state_bits : int {
  REG_FREE = 0,
  REG_SCRATCH = 1,     // allocated as scratch
  REG_ARGUMENT = 32,   // added to REG_SCRATCH: loaded with an argument of the call being built
  REG_KEEP = 64,       // a pair half allocated on its own while the pair is allocated
};

// A save variable of one register: calls nest (an argument of a call is
// itself a call), so a register can be saved again while an earlier saved
// value still waits in a save variable; each waiting value has its own.
struct save_slot {
  var_desc *var;
  block_id block;  // the block that owns it: a closed block's frame slot is reused
  bool holds_value;
};

struct scratch_registers {
  int state[MAXR + 1];            // reg_state_bits
  int64_t use_count[MAXR + 1];    // allocations in this function (read by the code generator)
  int priority[MAXR + 1];         // higher wins among free candidates (the target gives none: 0)
  int pair_of[MAXR + 1];          // pair that a half belongs to, 0: none (built on first use)
  bool pairs_built;
  std::vector<save_slot> saves[MAXR + 1];  // save variables of each register, created on need
  const var_desc *function;       // function the state belongs to (typing.current_function)
};
extern scratch_registers scratch;

constexpr int64_t DEBUG_SCRATCH_FAIL = 1;   // "Couldn't allocate register ..."
constexpr int64_t DEBUG_SCRATCH = 16;       // allocation, release, argument registers

// A function starts: every register free, counts and save variables cleared.
// Also done by the operations below when typing.current_function has changed
// since the state was last used, so that nothing of one function's registers
// (save variables above all) reaches the next one.
void reset_scratch_registers();
void follow_current_function();                // resets when the function has changed

// Allocations of r in the current function (for the code generator).
int64_t register_allocations(int r);
bool register_is_free(int r);                  // state 0 (a pair: both halves free too)
bool register_is_allocated(int r);             // state not 0
int pair_of_half(int r);                       // 0 when r is no half of a pair
bool registers_overlap(int a, int b);          // same register, or a pair and its half

// Marks r allocated ("allocated %s\n"), counts it and appends allocreg r.  A
// pair marks both halves.  Nothing while IC generation is suppressed.
void allocate_register(int r);
// Allocates and returns the best free register for the type word and mode
// (register_usable), 0 when none is free.
int get_scratch_register(int typf, int mode);
// Releases r with a freereg IC (internal error when r is not allocated, except
// in cross-module mode).  Installed as release_scratch_register of supp/ic.h.
void free_register(int r);
// A register whose value is read only by ICs placed before a list that is
// lowered first (a switch value: its dispatch precedes the body): the
// register counts as free while that list is made, without freereg/allocreg
// ICs, and is taken back afterwards.
struct register_set_aside {
  int regs[4];
  int states[4];
  int count = 0;
};
register_set_aside set_register_aside(int r);
void take_register_back(const register_set_aside &s);
// Makes a released register usable again: removes its last freereg and saves
// and restores it around the calls after that point.
void revive_register(int r);

// ---- scratch operands --------------------------------------------------------------
// A new automatic temporary: empty name, a copy of t (when t is nullptr a type
// made from the type word; pointer codes become pointers to void).  An
// aggregate type word without t is an internal error.
var_desc *new_temporary(int typf, const type_desc *t);
// A new scratch operand for the type: a temporary variable (OP_VAR|OP_SCRATCH)
// with the optimizer on or when no register is free, else a scratch register
// (OP_REG|OP_SCRATCH).  While IC generation is suppressed: register 1.
operand new_scratch(int typf, const type_desc *t);
// A new scratch operand that is always a temporary variable.
operand new_scratch_temporary(int typf, const type_desc *t);
// Releases the register of a scratch register operand (also a dereferenced
// one); other operands are left alone.
void release_scratch(const operand *o);

// A save variable of register r (an automatic temporary of the register's
// type whose address counts as taken) that holds no saved value now; it
// holds one until it is given back.  Created on need.
var_desc *take_save_variable(int r);
void give_back_save_variable(int r, var_desc *save);
// A move-from-reg (r into `save`) or move-to-reg (`save` back into r) IC,
// not yet appended.
IC *new_register_save_ic(int code, int r, var_desc *save);

// Installs release_scratch_register of supp/ic.h.  Called once at start-up.
void connect_scratch_hooks();
