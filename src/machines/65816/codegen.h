// State and helpers shared by the files of the 65816 function code generator
// (gen_code): the per-function record, register marks, the known Y value,
// width switching, temporaries, operand addressing and the IC sequences.
#pragma once
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>
#include "machines/65816/machine.h"
#include "supp/ic.h"
#include "supp/types.h"

// Addressing-mode record attached to a dereferenced operand.
struct addressing_mode {
  int kind;        // 1 base + constant, 2 base + index register, 3 address + index register
  int base;        // base register (kinds 1, 2)
  int index;       // index register (kinds 2, 3)
  int ptrkind;     // pointer kind of the access: 10 near, else far/huge
  int64_t offset;  // kinds 1, 3
  var_desc *sym;   // kind 3: object printed by name, or nullptr
};

namespace m65816::cg {

constexpr int64_t Y_UNKNOWN = 70000;
constexpr int MARK_ALLOCATED = 1;
constexpr int MARK_PUSHED = 2;    // old value pushed, pulled back after the IC
constexpr int MARK_TEMP = 8;      // touched as a temporary in the current IC
constexpr int FRAME_SP = R_S;     // locals relative to S
constexpr int FRAME_FP = 53;      // r26/r27 hold the frame base
constexpr int R28 = 36, R30 = 38, R28PAIR = 54, R30PAIR = 55;

enum acc_slot_kind : int { SAVE_NONE, SAVE_STACK, SAVE_X, SAVE_Y, SAVE_ZP };

struct restore_stub {
  int label;        // the stub's own label
  int target;       // label the branch wanted
  int kind;         // 0: restore of the save slot then bra; 1: jmp [reg]
  int save_kind;    // save slot to restore (kind 0)
  int save_reg;
  std::vector<int> pulls;  // registers pushed for the IC (reg * 2 + byte / 2), pulled last first
};

// Per-function state; cleared at the start of each pass except the fields
// marked as kept.
struct cg_state {
  FILE *f = nullptr;            // nullptr during pass 0
  int pass = 0;
  var_desc *function = nullptr;
  int64_t frame = 0;            // rounded frame size (kept)
  int frame_reg = FRAME_SP;     // kept
  bool interrupt = false;       // kept
  bool has_calls = false;       // kept
  int result_reg = 0;           // register of the function's result (kept)
  int64_t result_bytes = 0;     // its size (kept)
  const char *ret_text = "\trtl\n";
  int return_label = 0;
  bool a8 = false, x8 = false;
  int64_t known_y = Y_UNKNOWN;
  int64_t pushed = 0;           // bytes pushed since the prologue
  int64_t arg_bytes = 0;        // bytes pushed for calls being prepared
  int64_t pending_pop = 0;
  bool result_live = false;     // a set-return loaded the result register
  bool result_parked = false;   // ... and it waits in r30/r31 for the epilogue
  bool after_jump = false;      // the last IC was a bra
  int marks[MAXR + 1] = {};
  bool used_zp[MAXR + 1] = {};  // registers the generated code used (kept from pass 0)
  bool saved[ZP_REGS] = {};     // zero-page registers saved by the prologue
  int saved_bytes = 0;
  std::vector<restore_stub> stubs;
  // Accumulator (and X) put aside for the current IC.
  int acc_save = SAVE_NONE, acc_save_reg = 0;
  bool acc_save_pair = false;   // the zp save holds X as well
  int x_save_reg = 0;           // zp register holding X for the current IC
  bool preserve_acc_prologue = false;
  bool y_named = false;         // some operand of the function names register y
  int incoming_acc = 0;         // a or a/x holds a parameter at the start (kept)
  IC *current = nullptr;        // IC being generated
  int last_line = -1;
  const char *last_file = nullptr;
  bool ieee_open = false;
  uint64_t used_mask = 0;       // registers reported to the front end
  bool mentions_fp_calls = false;
  // Code size estimate of pass 0 (kept), for branches that must be long.
  int64_t est_pos = 0;
  bool line_start = true;
  int ic_index = 0;
  std::unordered_map<int, int64_t> label_pos;
  std::vector<int64_t> ic_pos;
};
extern cg_state cg;

// ---- failures ---------------------------------------------------------------------
[[noreturn]] void fail(int line);      // internal error with this module's name
#define CG_FAIL() ::m65816::cg::fail(__LINE__)

// ---- operands -----------------------------------------------------------------------
inline bool is_plain_reg(const operand &o) { return (o.flags & (OP_REG | DREFOBJ)) == OP_REG; }
inline bool is_dref(const operand &o) { return (o.flags & DREFOBJ) != 0; }
inline bool is_const(const operand &o) { return (o.flags & (OP_CONST | DREFOBJ)) == OP_CONST; }
inline bool is_address(const operand &o) { return (o.flags & (OP_VAR | VARADR | DREFOBJ)) == (OP_VAR | VARADR); }
inline bool is_mem_var(const operand &o) { return (o.flags & (OP_VAR | OP_REG | DREFOBJ | VARADR)) == OP_VAR; }
inline bool present(const operand &o) { return o.flags != 0; }
bool is_local(const var_desc *v);
bool near_object(const var_desc *v);
bool reg_is(const operand &o, int r);          // plain register r
bool overlaps(int r1, int r2);                 // same register or pair halves
bool operand_uses_reg(const operand &o, int r);
bool ic_mentions_reg(const IC *p, int r);
bool ic_reads_reg(const IC *p, int r);  // also the result register of a get-return
int op_size(int typf);                         // bytes of a type word (pointer kinds included)
int pointer_kind_of_dref(const operand &o);    // kind of the pointer of a DREFOBJ operand
bool same_location(const operand &a, const operand &b);

// Stack-relative position of a local or parameter (before the stack offset).
int64_t frame_position(const var_desc *v);
int64_t stack_position(const operand &o, int64_t byte);   // corrected by the stack offset
bool within_stack_offsets(int64_t pos);                  // reachable as "%ld,s"
long as_immediate_word(int64_t value);                   // a 16-bit immediate, wrapped when outside

// ---- output helpers ---------------------------------------------------------------
void out(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void set_a8();
void set_a16();
void set_x8();
void set_x16();
void load_y(int64_t value);
void forget_y();
void note_used(int r);                         // a zero-page register the code uses
int new_code_label();
void emit_label(int label);
void branch_to(const char *mnemonic, int label);
void long_branch(const char *mnemonic, int label);   // also for targets beyond 127 bytes

// ---- temporaries ------------------------------------------------------------------
// A register for an intermediate value: `bytes` 2 or 4 (4 gives a pair or
// btmp register).  Never one that the IC mentions.  Pushed and restored
// after the IC when only busy registers are left.
int get_temp(int bytes, bool allow_x = false);
bool claim_x_temp();
std::vector<int> pushed_for_ic();
void release_temps_after_ic();

// ---- accumulator protocol ---------------------------------------------------------
bool acc_live();                 // a or a/x holds a value not consumed by the current IC
bool x_live();
void save_acc_for_ic();          // puts A (and X) aside when the IC would destroy them
void restore_acc_after_ic();
void protect_acc_begin(bool &saved); // around a helper sequence that needs A
void protect_acc_end(bool saved);

// ---- stack -----------------------------------------------------------------------
void adjust_stack(int64_t n, bool keep_a);     // n > 0 removes, n < 0 reserves
void flush_pending_pops();

// ---- operand text -----------------------------------------------------------------
// Byte `byte` (0..7) of the operand; `imm` true writes constants with '#'.
void print_field(const operand &o, int typf, int byte);
// Makes Y hold what the field of `byte` of o needs (before the line).
void prepare_y(const operand &o, int typf, int byte);
// "\t<mn>\t<field>\n" with Y prepared.
void emit_op(const char *mn, const operand &o, int typf, int byte);
bool needs_y(const operand &o, int byte);

// ---- loads and stores (A, X, Y; width as currently set) ---------------------------
void load_a(const operand &o, int typf, int byte);
void store_a(const operand &o, int typf, int byte);
void load_reg(char r, const operand &o, int typf, int byte);  // 'a', 'x', 'y'
void store_reg(char r, const operand &o, int typf, int byte);
void load_address_low(const operand &o);      // address of the object of VARADR o into A
bool a_holds(const operand &o, int byte);      // A already has this part (register a, a/x)
bool direct_operand(const operand &o);         // direct page or absolute (stz, inc, ldx...)

// ---- preparing operands -----------------------------------------------------------
void prepare_operands(IC *p);
void addressing_mode_pass(IC *first);

// ---- IC sequences -----------------------------------------------------------------
void gen_move(IC *p);
void move_value(const operand &src, const operand &dst, int typf, int size);
bool target_feeds_pointer(const operand &src, const operand &dst);  // dst is the pointer src reads through
void gen_push(IC *p);
void gen_block_move(IC *p, const operand &src, const operand &dst, int64_t size);
void gen_add_sub(IC *p);
void gen_pointer_arith(IC *p);
void gen_sub_pointers(IC *p);
void gen_logic(IC *p);
void gen_shift(IC *p);
void gen_not(IC *p);
void gen_neg(IC *p);
void gen_address_of(IC *p);
void gen_compare_branch(IC *p, IC *branch);
IC *masked_test_of(IC *p);            // the test that alone reads an and with a constant
void gen_masked_test_branch(IC *p, IC *branch);
void gen_unconsumed_compare(IC *p);   // a test or compare whose branch was removed
void gen_call(IC *p);
void gen_get_return(IC *p);
void gen_set_return(IC *p);
void gen_convert(IC *p);
bool ieee_float(int typf);
void gen_ieee_arith(IC *p);
void gen_ieee_compare(IC *p, IC *branch);
void gen_ieee_convert(IC *p);
void gen_library_operation(IC *p);   // mul/div/mod through the runtime

// Shared pieces of the arithmetic sequences.
void stash_accumulator_operand(operand &o);
void word_by_word(const char *mn, const operand &q1, const operand &q2, const operand &z, int typf, int size,
                  const char *carry_in);
void extend_word_to_long(const operand &z, int typf, bool unsigned_source);
operand minus_one_operand();
operand register_operand(int r);
void conditional_branch(const char *mn, int label);   // through a restore stub while A is put aside
bool flags_from_float_compare();      // true once, while no line since the call changed N and Z
void note_flag_effects(const char *text);   // every line of code written

// ---- frame ------------------------------------------------------------------------
void write_prologue();
void write_epilogue();
void count_saved_registers();

// Parts of a value of `size` bytes: byte offset and width (1 or 2).
struct value_part {
  int byte;
  int width;
};
int value_parts(int size, value_part parts[4]);

}  // namespace m65816::cg
