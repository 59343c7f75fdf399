// The target interface: the only header through which generic code reaches the
// code generator.  The code generator for the 65816 implements it in
// src/machines/65816/.  More operations are added below as their users appear;
// the names declared here are fixed.
#pragma once
#include <cstdint>
#include <cstdio>
#include "supp/option.h"

constexpr int MAXR = 61;            // registers are numbered 1..MAXR, 0 is none
constexpr int MAX_TYPE = 21;        // type codes with size/alignment table entries
constexpr int TARGET_OPTION_SLOTS = 29;

// ---- option table and banner -------------------------------------------------
extern option_desc target_options[TARGET_OPTION_SLOTS];
const char *target_banner();        // one line, without newline

// ---- start and end ------------------------------------------------------------
int target_init();                  // always 1
void debug_info_begin(FILE *f);
void debug_info_end(FILE *f);
void target_finish(FILE *f);

// ---- target attributes ------------------------------------------------------------
// Keywords that set bits of an object's target-attribute word: entry k sets the
// bit of value 2^k ("__interrupt" 1, "__zpage" 2, "__nocpr" 4).
constexpr int TARGET_ATTRIBUTE_COUNT = 3;
extern const char *const target_attribute_names[TARGET_ATTRIBUTE_COUNT];

// ---- predefined macros (valid after target_init) -------------------------------
int target_macro_count();
const char *target_macro(int i);    // "name" or "name=value"

// ---- registers (valid after target_init) ---------------------------------------
extern const char *regnames[MAXR + 1];    // name used in messages and -reserve-reg
extern const char *regemit[MAXR + 1];     // name used in assembly
extern int regsize[MAXR + 1];             // bytes
extern int regtype[MAXR + 1];             // spill type code
extern int regscratch[MAXR + 1];          // 1: not preserved across calls
extern int regsa[MAXR + 1];               // reservation mark: 0 free, 1 always, 2 only without global allocation
extern int regprio[MAXR + 1];             // allocation priority: on equal savings the higher is taken

// ---- sizes, alignments, limits (valid after target_init) -----------------------
extern int64_t sizetab[MAX_TYPE + 1];
extern int64_t align[MAX_TYPE + 1];
extern int64_t maxalign;
extern int64_t align_arguments;           // argument-slot alignment
extern int64_t char_bit;
// Integer limits per type code 1..5 (char, short, int, long, long long).
extern int64_t target_min[6];
extern int64_t target_max[6];
extern uint64_t target_umax[6];
extern int target_size_type;              // type word of sizeof's result
// Largest size in bytes of a type or object, and of an object that must lie
// in one bank (automatic objects on the stack).
extern int64_t target_max_object_size;
extern int64_t target_max_bank_object_size;

// ---- machine queries of the generic compiler ------------------------------------
// Records of the program representation (src/supp/).
struct type_desc;
struct var_desc;
struct IC;
struct operand;
struct const_record;

// Counters kept by the caller across the arguments of one call, starting at 0.
struct arg_state {
  int regs_used;   // argument registers used
  int pairs_used;  // 64-bit pairs used
};

int register_usable(int r, int typf, int mode);
int return_register(const type_desc *return_type);
int register_pair_halves(int r, int halves[2]);
int argument_register(arg_state *state, const type_desc *t, int vararg, const type_desc *function_type);
int32_t register_savings(const IC *p, int r, const operand *o);
// Cycles a function spends saving register r in its prologue and restoring
// it in its epilogue once it uses r (0 for a register callers expect to be
// changed; a pair costs both halves).
int32_t register_save_cost(int r);
// 1 when the code generator also works through register r where no IC
// names it (the accumulator and the index registers): a variable can
// only keep such a register where the function never names it.
int register_used_implicitly(int r);
// Registers that the code of IC p changes besides its operands (an
// operation done by a runtime routine behind the IC), bit r for register r.
uint64_t ic_hidden_clobbers(const IC *p);

int must_convert(int from_typf, int to_typf, int constant_flag);
int narrow_op_ok(int code, int typf);
int may_trap(const IC *p);
const char *library_routine(int code, int typf, int typf2);  // nullptr: none
int cheap_loop_step(int64_t step);
void mark_effective_ics(IC *first);

void load_constant(const const_record *c, int typf);
// Floating values are rounded into the target format of the type (to nearest,
// ties to even), so a record holds exactly what the target stores.
void store_constant(const_record *c, int typf);
struct float_shape;
// Precision and exponent range of the floating type's target format.
float_shape target_float_shape(int typf);
void print_constant(FILE *f, const const_record *c, int typf);
int target_char(int c);

int pointer_kind_of_type(const type_desc *t);
int pointer_kind_of_object(const var_desc *v, int use_threshold);
// Largest size in bytes of the static object v where it is placed (near data
// shares bank 0 with the stack and the I/O area).
int64_t static_object_limit(const var_desc *v);
void resolve_pointer_kinds(type_desc *t);
void attach_pragma_section(var_desc *v);
int target_pragma(const char *text);

// ---- runtime routines ---------------------------------------------------------
// The routines that library calls reach, with the registers their arguments
// arrive in (valid after target_init).  target_init hands each one to
// declare_runtime_routine when the front end has set that hook; the front end
// may also walk the table itself.
struct runtime_routine {
  const char *name;
  int result_type;        // type word
  int result_reg;         // register of the result
  int arg_count;          // 0 to 2
  int arg_type[2];        // type words
  int arg_reg[2];         // register of each argument, 0: on the stack
  uint64_t changed_regs;  // bit r: register r may be changed by the call
  bool no_side_effects;   // touches no memory the caller can see
};
using runtime_routine_hook = void (*)(const runtime_routine *r);
extern runtime_routine_hook declare_runtime_routine;  // nullptr: nobody registers them
int runtime_routine_count();
const runtime_routine *runtime_routine_at(int i);
const runtime_routine *find_runtime_routine(const char *name);  // nullptr: unknown

// ---- output (the code-generating ones are filled by the code generator) ---------
void emit_object_head(FILE *f, var_desc *v);
void emit_data_item(FILE *f, int typf, const const_record *c);
void emit_space(FILE *f, int64_t size, const type_desc *t);
// Installs the operations above in the front end's static-data hooks and
// gives the code generator the unit's label counter (stage wiring, once).
void connect_data_emission();
void gen_code(FILE *f, IC *first, var_desc *function, int64_t frame_size);
// Installs gen_code and its register and stack reports in the front end's
// code-generator hooks (stage wiring, once).
void connect_code_generator();
int peephole_line();
