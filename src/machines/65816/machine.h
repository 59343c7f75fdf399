// State shared by the files of the 65816 code generator.  Generic code never
// includes this header: it reaches the back end through machines/target.h.
#pragma once
#include <cstdint>
#include "machines/target.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace m65816 {

// Type codes and bits come from the program representation.
inline int code_of(int typf) { return type_code_of(typf); }
inline bool is_unsigned(int typf) { return (typf & Q_UNSIGNED) != 0; }
inline bool is_integer(int code) { return is_integer_code(code); }
inline bool is_floating(int code) { return is_float_code(code); }
inline bool is_pointer(int code) { return is_pointer_code(code); }
inline bool is_far_or_huge(int code) { return code >= T_FPOINTER3 && code <= T_HPOINTER4; }

// Register numbers with a fixed role.
enum reg_number : int {
  R_NONE = 0, R_A = 1, R_X = 2, R_Y = 3, R_S = 6, R_AX = 7,
  R_ZP0 = 8,        // r0; rk is R_ZP0 + k
  R_ZPPAIR0 = 40,   // r0/r1; r(2k)/r(2k+1) is R_ZPPAIR0 + k
  R_BTMP0 = 56,     // btmp0..btmp3 are 56..59
  R_BTMPPAIR0 = 60, // btmp0/btmp1; btmp2/btmp3 is 61
};
constexpr int ZP_REGS = 32;
constexpr int BTMP_REGS = 4;
inline int zp_reg(int k) { return R_ZP0 + k; }
inline int zp_pair(int k) { return R_ZPPAIR0 + k; }  // halves r(2k), r(2k+1)


// Bits of an object's target-attribute word ("__interrupt", "__zpage", "__nocpr").
enum target_attribute : int { TA_INTERRUPT = 1, TA_ZPAGE = 2, TA_NOCPR = 4 };
int target_attributes_of(const var_desc *v);

enum memory_model : int { MODEL_TINY, MODEL_LARGE, MODEL_HUGE };
enum float_format : int { FLOAT_DEFAULT, FLOAT_MSFP4, FLOAT_IEEE };

// Target option values, read from target_options by target_init().
struct target_settings {
  bool std_syntax, no_rax, ieee, no_peephole, cbmascii, const_in_data;
  int64_t volatile_regs;  // n: r0 .. r(31-n) are scratch
  int64_t reg_args;       // 16-bit arguments after the first passed in r0, r1, ...
  bool mainargs, no_acc_parm, snes_muldiv, btmp_zpage, oldfp, mtiny, glob_acc;
  bool msfp4, atascii, nox, mhuge, ptr24, iigs;
  int64_t near_threshold; // largest static object placed near; 0: off
  bool no_near_const, no_delayed_popping, sc;
  // Derived at start-up.
  memory_model model;
  float_format fformat;
  const char *call_mnemonic;    // "jsl", or "jsr" with sc
  const char *return_text;      // "\trtl\n", or "\trts\n" with sc
  const char *branch_mnemonic;  // unconditional branch
};
extern target_settings tgt;

// Slots of target_options (empty-named slots are 17, 19 and 23).
enum target_option_slot : int {
  TO_STD_SYNTAX = 0, TO_NO_RAX, TO_VOLATILE_REGS, TO_IEEE, TO_NO_PEEPHOLE, TO_CBMASCII,
  TO_CONST_IN_DATA, TO_REG_ARGS, TO_INT_ARGS, TO_MAINARGS, TO_NO_ACC_PARM, TO_SNES_MULDIV,
  TO_BTMP_ZPAGE, TO_OLDFP, TO_MTINY, TO_GLOB_ACC, TO_MSFP4,
  TO_ATASCII = 18, TO_NOX = 20, TO_MHUGE, TO_PTR24,
  TO_IIGS = 24, TO_NEAR_THRESHOLD, TO_NO_NEAR_CONST, TO_NO_DELAYED_POPPING, TO_SC,
};

// Start-up steps, one per concern (called by target_init in order).
void read_target_options();
void setup_registers();
void setup_char_map();
void declare_runtime_routines();
void setup_macros();

// Register returned for a value of the given type word (no attribute test).
int return_register_of_typf(int typf);

// Section chosen by "#pragma section", nullptr when none.
const char *current_pragma_section();

}  // namespace m65816
