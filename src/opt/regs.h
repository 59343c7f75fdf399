// Register assignment: the simple assignment of the non-optimizing path, the
// loading of parameters that arrive in registers, and the global allocator
// of the optimizing path (const-vars, savings estimate per region for the
// function and each loop, per-block register tables, check_retreg with the
// loads and saves at block boundaries, insert_saves around calls).
#pragma once
#include <cstdint>
#include <vector>

struct var_desc;

// Debug bit of the simple assignment and parameter-loading traces.
constexpr int64_t DEBUG_REGS_SIMPLE = 1;

// A parameter that arrives in register r carries V_REG_PARAMETER and r as
// the absolute value of its reg field; it has a frame slot of its own.  The
// arrival registers are read by begin_parameter_registers() before any
// assignment changes reg.

// ---- the function's local variables ------------------------------------------------
// The variables of the function being optimized: its parameters and outermost
// block (level 1) and the variables of its closed inner blocks.
struct local_variables {
  var_desc *outer;
  var_desc *inner;
};
// Source of the lists; the default reads the symbol tables (first_var(1),
// retired_variables()).  Cross-module generation sets its own.
extern local_variables (*local_variables_hook)();

// ---- parameters arriving in registers ----------------------------------------------
struct register_parameter {
  var_desc *v;
  int arrival;       // register the value arrives in
  int given;         // register an assignment gave it (0: it lives in its slot)
};
// Records the register parameters of the function (at most MAXR+1 of them)
// and their arrival registers; returns the count.
int begin_parameter_registers(register_parameter *list, int capacity);

// ---- steps -------------------------------------------------------------------------
// Simple assignment (OPT_REGS without OPT_ON): every register in turn that the
// function does not use, that the target offers (neither reserved nor
// clobbered by calls) and whose pair halves are free goes to the unassigned
// automatic or register variable with the highest use count that is neither
// volatile nor address-taken and that the register can hold.  Operands naming
// an assigned variable become register operands; an "allocreg" of each
// register is placed at the list head, and a stack parameter that got a
// register is loaded into it there.  Register parameters (in `params`) are
// candidates too (their `given` is set); their loading is left to
// do_load_parms.
void simple_regs(register_parameter *params, int count);

// A register parameter that the global allocation keeps in register r from
// the function's start on: do_load_parms moves it straight from its arrival
// register into r (begin_parameter_registers returns r as its `given`).
// do_load_parms forgets these registers.
void give_parameter_register(const var_desc *v, int r);

// Moves every register parameter from its arrival register into the register
// it was given or into its frame slot, ordered so that no register is
// overwritten before it is read (a cycle goes through a temporary), at the
// start of the function; the "allocreg" of a target register that
// simple_regs placed at the list head is replaced by the bracket of the move.
void do_load_parms(const register_parameter *params, int count);

// Debug bits of the global allocator: the optimizer trace and the details.
constexpr int64_t DEBUG_REGS_TRACE = 1024;
constexpr int64_t DEBUG_REGS_DETAIL = 8192;

// Global allocation (OPT_REGS with OPT_ON), run by the final stage.  It
// builds its own flow graph with alias information and liveness over the
// current list, assigns registers for the whole function and then for
// every loop where the target's savings estimate, net of the prologue's
// save of a callee-saved register, says it pays, rewrites the operands,
// places the loads and saves at block boundaries (check_retreg) and around
// the calls that may change a register holding a live variable
// (insert_saves).  `mask` is the function's optimization mask (with
// OPT_POINTS_TO static, external and address-taken variables are
// candidates); `disable` the -disable bits.  Returns the number of
// assignments made.
int global_register_allocation(int64_t mask, int64_t disable);

// Const-vars (OPT_REGS with OPT_ON, unless -disable 8192): every constant
// source operand of a scalar type is replaced by the pseudo variable of its
// value and type (operand flags OP_VAR | OP_CONSTVAR), so that the global
// allocation can give a constant a register.  free_const_vars turns the
// uses without a register back into the constant, those in a register into
// the plain register, and releases the pseudo variables.
void create_const_vars();
void free_const_vars();
bool is_const_var(const var_desc *v);
// The constant operand a const-var stands for.
struct operand;
operand const_var_constant(const var_desc *v);

// ---- block-local steps before the global allocation ---------------------------------
// Local combining: inside each block, an IC whose result only feeds the
// following "move" writes the move's target itself, and a "move" that only
// loads a dereferenced (or static) operand for the next IC is folded into
// that IC.  Returns the number of rewrites.  The analysis it builds stays
// for temporaries_to_registers, which must follow.
int local_combining();

// The late pass and the temporaries of each block.  First, a conversion that
// needs no code and whose result is read once, at its last use, is removed:
// the reader takes the conversion's source.  Then every variable that is
// defined in a block and dead at its end gets a free register for each of
// its live ranges inside the block (bracketed by "allocreg" and "freereg"),
// leaving the code generator its own room and keeping ranges that contain a
// call out of registers that calls clobber.  Returns the number of ranges
// given a register.
int temporaries_to_registers();

// ---- shared by the regs files (not for other modules) ------------------------------
struct IC;
struct operand;
struct type_desc;
struct flowgraph;
struct varlist;
namespace regs_detail {

bool regs_overlap(int a, int b);        // same register, or a pair and one of its halves
void mark_register(bool *taken, int r);      // r and, for a pair, both halves
const char *register_name(int r);            // "noreg" style name of 0 included
int type_word(const type_desc *t);           // type word of a move of the type (enum as int)
operand register_operand(int r);
operand variable_operand(var_desc *v, int r);  // r 0: the variable in memory
IC *new_register_ic(int code, int r);        // allocreg / freereg
IC *new_move(int code, int typf, int typf2, const operand &q1, const operand &z, int64_t size);

// A chain of new ICs linked in order, for placing at the start of the list.
struct ic_chain {
  IC *first = nullptr;
  IC *last = nullptr;
};
void chain_append(ic_chain &c, IC *p);
void place_at_head(ic_chain &c);             // before first_ic; the chain is emptied
int given_parameter_register(const var_desc *v);  // see give_parameter_register

// The result of the assignment: variable v lives in register r in every
// block whose regv[r] is v.
struct assignment {
  var_desc *v;
  int index;   // the variable's index in the current numbering
  int r;
};
// check_retreg: rewrites the operands of the assigned variables in the blocks
// that hold them and inserts the loads at block starts and the saves at
// block ends that the neighbouring blocks need.
void check_retreg(flowgraph *graph, const assignment *list, int count);

// The blocks a block may continue in: its branch target and, unless it ends
// in an unconditional branch, the next block.
std::vector<flowgraph *> successors(const flowgraph *b);
// Liveness of the variables 0 .. rows-1 of the current numbering (the
// allocation candidates) into the blocks' av sets.
void candidate_liveness(flowgraph *graph, int rows);
// insert_saves: around every call, each register that holds a variable
// live across the call and that the callee may change is stored into the
// variable before the call's argument set-up and reloaded after the call
// and its get-return.  `rows` is the candidate count of the liveness sets.
void insert_saves(flowgraph *graph, const assignment *list, int count, int rows, int64_t disable);

// The flow graph of the current list with numbering, change and use lists
// and liveness, for the block-local steps.  Local combining builds it and
// keeps it up to date; the temporaries step that follows uses the same one
// and releases it with end_local_analysis.
flowgraph *local_analysis();
void end_local_analysis();
// Appends a copy of the entries of `from` to the list of `to`.
void append_list(varlist *&to, int &to_cnt, const varlist *from, int from_cnt);
// Turns p into a "nop" without operands and lists.
void make_nop(IC *p);
operand *operand_at(IC *p, int which);          // 0 q1, 1 q2, 2 z
int names_count(const IC *p, const var_desc *v);  // operands of p naming v
// The late pass (conversion elimination at the last use) over every block;
// returns the number of conversions removed.
int late_pass(flowgraph *graph);

}  // namespace regs_detail
