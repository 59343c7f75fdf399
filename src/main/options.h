// The generic command-line options: the table, its slots, and the parser
// that reads a command line against it and the code generator's table.
#pragma once
#include <cstdint>
#include <vector>

#include "supp/option.h"

constexpr int GENERIC_OPTION_SLOTS = 80;  // 73 options, the rest empty
extern option_desc generic_options[GENERIC_OPTION_SLOTS];

// Slots of the generic table, in table order.
enum generic_option_slot : int {
  GO_O, GO_OUTPUT, GO_IC1, GO_IC2, GO_DEBUG, GO_NOASM, GO_QUIET, GO_ANSI, GO_MAXERRORS,
  GO_DONTWARN, GO_WARN, GO_MAXOPTPASSES, GO_INLINE_SIZE, GO_PLUS, GO_CPP_COMMENTS,
  GO_NO_TRIGRAPHS, GO_NO_INLINE_PEEPHOLE, GO_FINAL, GO_E, GO_DONTKEEP_INITIALIZED_DATA,
  GO_STRIP_PATH, GO_FP_ASSOCIATIVE, GO_ISO, GO_NO_ALIAS_OPT, GO_NO_MULTIPLE_CCS,
  GO_UNROLL_SIZE, GO_DOUBLE_PUSH, GO_SPEED, GO_SIZE, GO_UNROLL_ALL, GO_STACK_CHECK,
  GO_INLINE_DEPTH, GO_G, GO_C99, GO_WPO, GO_CMD, GO_NOITRA, GO_MISRA, GO_COLORING,
  GO_DMALLOC, GO_DISABLE, GO_SOFT_FLOAT, GO_MISRAWARN, GO_MISRADONTWARN, GO_RESERVE_REG,
  GO_ECPP, GO_SHORT_PUSH, GO_UNSIGNED_CHAR, GO_OPENCL, GO_NO_INCLUDE_STACK, GO_DEPS,
  GO_DEPS_FOR_LIBS, GO_NO_CPP_WARN, GO_HASH_SIZE, GO_WARNINGS_AS_ERRORS,
  GO_CLIST_COPY_STACK, GO_CLIST_COPY_STATIC, GO_CLIST_COPY_POINTER, GO_INLINE_MEMCPY,
  GO_DEPOBJ, GO_C89, GO_FORCE_STATICS, GO_PREFER_STATICS, GO_RANGE_OPT, GO_MERGE_STRINGS,
  GO_SEC_PER_OBJ, GO_NO_EFF_ICS, GO_EARLY_EFF_ICS, GO_MASK_OPT, GO_NO_ARRAY_IDX_OPT,
  GO_NO_BINARY_CONSTANTS, GO_DEPFILE, GO_C11,
  GO_COUNT  // 73
};

bool option_given(int slot);
int64_t option_number(int slot);
const char *option_text(int slot);  // nullptr when not given

// What the command line holds besides options.
struct command_line {
  std::vector<const char *> inputs;        // input files in order
  std::vector<const char *> preprocessor;  // -D and -I arguments in order
};

// Parses argv[1..argc-1]: marks and fills the options of both tables,
// runs the handler options in order, and collects inputs and -D/-I.
// Reports errors 3, 4, 5 and warning 2.
void parse_command_line(int argc, char **argv, command_line &cl);

// The option an argument selects (the text after its '-'): the first generic
// option whose name is followed by the end or '=', else the first code generator
// option whose name is a prefix; nullptr for an unknown flag.  kd uses it too,
// to hand exactly kelp's options on.
option_desc *find_option(const char *flag);

// Puts both option tables back to their state before any command line
// (values and given marks); for runs of the parser in one process.
void reset_option_tables();

// Handler of -reserve-reg=<register name>.  The names are matched against the
// code generator's registers by apply_reserved_registers() once it has started
// (error 331 for an unknown name).
void reserve_reg_handler(const char *text);
void apply_reserved_registers();
