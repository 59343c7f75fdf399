// The code generator's command-line options and their translation into the
// settings record.  The driver parses this table after its own one.
#include "machines/65816/machine.h"

namespace {
constexpr option_value none{.number = 0};
constexpr option_value num(int64_t n) { return option_value{.number = n}; }
}  // namespace

// Slot order is fixed: the driver searches it in order with prefix matching.
option_desc target_options[TARGET_OPTION_SLOTS] = {
    {"std-syntax", 0, none},
    {"no-rax", 0, none},
    {"volatile-regs", OPT_NUMBER, num(16)},
    {"ieee", 0, none},
    {"no-peephole", 0, none},
    {"cbmascii", 0, none},
    {"const-in-data", 0, none},
    {"reg-args", OPT_NUMBER, num(0)},
    {"int-args", OPT_NUMBER, num(0)},
    {"mainargs", 0, none},
    {"no-acc-parm", 0, none},
    {"snes-muldiv", 0, none},
    {"btmp-zpage", 0, none},
    {"oldfp", 0, none},
    {"mtiny", 0, none},
    {"glob-acc", 0, none},
    {"msfp4", 0, none},
    {"", 0, none},
    {"atascii", 0, none},
    {"", 0, none},
    {"nox", 0, none},
    {"mhuge", 0, none},
    {"ptr24", 0, none},
    {"", 0, none},
    {"iigs", 0, none},
    {"near-threshold", OPT_NUMBER, num(8)},
    {"no-near-const", 0, none},
    {"no-delayed-popping", 0, none},
    {"sc", 0, none},
};

namespace m65816 {

target_settings tgt;

namespace {
bool given(int slot) { return (target_options[slot].kind & OPT_GIVEN) != 0; }
int64_t number(int slot) { return target_options[slot].value.number; }
}  // namespace

// Copies the parsed options into tgt.  Number options keep their default in
// the value slot until the driver stores a given value there.
void read_target_options() {
  tgt = target_settings{};
  tgt.std_syntax = given(TO_STD_SYNTAX);
  tgt.no_rax = given(TO_NO_RAX);
  tgt.volatile_regs = number(TO_VOLATILE_REGS);
  tgt.ieee = given(TO_IEEE);
  tgt.no_peephole = given(TO_NO_PEEPHOLE);
  tgt.cbmascii = given(TO_CBMASCII);
  tgt.const_in_data = given(TO_CONST_IN_DATA);
  tgt.reg_args = number(TO_REG_ARGS);
  tgt.mainargs = given(TO_MAINARGS);
  tgt.no_acc_parm = given(TO_NO_ACC_PARM);
  tgt.snes_muldiv = given(TO_SNES_MULDIV);
  tgt.btmp_zpage = given(TO_BTMP_ZPAGE);  // accepted, no effect
  tgt.oldfp = given(TO_OLDFP);
  tgt.mtiny = given(TO_MTINY);
  tgt.glob_acc = given(TO_GLOB_ACC);
  tgt.msfp4 = given(TO_MSFP4);
  tgt.atascii = given(TO_ATASCII);
  tgt.nox = given(TO_NOX);
  tgt.mhuge = given(TO_MHUGE);
  tgt.ptr24 = given(TO_PTR24);
  tgt.iigs = given(TO_IIGS);
  tgt.near_threshold = number(TO_NEAR_THRESHOLD);
  tgt.no_near_const = given(TO_NO_NEAR_CONST);
  tgt.no_delayed_popping = given(TO_NO_DELAYED_POPPING);
  tgt.sc = given(TO_SC);
  // int-args is accepted and has no effect on this target.

  tgt.model = tgt.mhuge ? MODEL_HUGE : tgt.mtiny ? MODEL_TINY : MODEL_LARGE;
  tgt.fformat = tgt.ieee ? FLOAT_IEEE : tgt.msfp4 ? FLOAT_MSFP4 : FLOAT_DEFAULT;
  tgt.call_mnemonic = tgt.sc ? "jsr" : "jsl";
  tgt.return_text = tgt.sc ? "\trts\n" : "\trtl\n";
  tgt.branch_mnemonic = "bra";
}

}  // namespace m65816
