// Start of the run: everything between the command line and the first
// translation unit.
#include <cstdlib>
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/misra.h"
#include "main/settings.h"
#include "main/token_object.h"
#include "supp/output.h"

driver_state drv;
driver_hooks driver_hook;

namespace {

constexpr const char *BANNER = "kelp 0.9 - optimizing ISO C compiler (c) 2025-2026 by the Kelp authors";

constexpr int PP_BASE_FEATURES = 0x5900F;
constexpr int PP_CPP_COMMENTS = 0x100;
constexpr int PP_TRIGRAPHS = 0x8000;
constexpr int PP_WARNINGS = 0x3;
constexpr int PP_C99 = 0x2100;

constexpr int64_t CROSS_MODULE_BIT = 16384;
constexpr int64_t GLOBAL_REGISTERS_BIT = 2;

bool given(int slot) { return option_given(slot); }

void print_banners() {
  if (given(GO_QUIET)) return;
  printf("%s\n%s\n", BANNER, target_banner());
}

// The base word already holds the trigraph and warning bits, so those options clear bits while the
// others set them. PP_C99 includes the C++ comment bit: plain C99 gives 0x5900F | 0x2100 =
// 0x5B10F, and dropping trigraphs from that leaves 0x5310F.
int compose_features() {
  int f = PP_BASE_FEATURES;
  if (given(GO_PLUS) || given(GO_CPP_COMMENTS)) f |= PP_CPP_COMMENTS;
  if (given(GO_NO_TRIGRAPHS)) f &= ~PP_TRIGRAPHS;
  if (given(GO_NO_CPP_WARN)) f &= ~PP_WARNINGS;
  if (c99_mode) f |= PP_C99;
  return f;
}

// C89 is tested last and wins when both are given; with neither, the default stays. C11 leaves
// c99_mode as it is.
void apply_language_mode() {
  if (given(GO_C99)) c99_mode = true;
  if (given(GO_C89)) c99_mode = false;
  c11_mode = given(GO_C11);
}

void apply_error_limit_and_ansi() {
  diag.max_errors = option_number(GO_MAXERRORS);  // the table's default is 10
  ansi_mode = given(GO_ANSI) || given(GO_ISO);
  if (ansi_mode) {
    no_binary_constants = true;
    error(209);
  }
}

// The option is a bit mask, not a level: 3 means bits 1 and 2 together. Values 2 to 9 look like
// levels and are reported, but the mask is used unchanged.
void apply_optimizer_mask() {
  optflags = option_number(GO_O);
  if (given(GO_O) && optflags >= 2 && optflags <= 9) error(372, (int)optflags, (int)optflags);
  if (optflags & CROSS_MODULE_BIT) cross_module = true;
}

// The diagnostics' own options take effect here, after the warnings of the
// steps before (209, 372) have been given.
void copy_plain_options() {
  diag.strip_path = given(GO_STRIP_PATH);
  diag.no_include_stack = given(GO_NO_INCLUDE_STACK);
  diag.warnings_as_errors = given(GO_WARNINGS_AS_ERRORS);
  noasm_mode = given(GO_NOASM);
  final_mode = given(GO_FINAL);
  no_inline_peephole = given(GO_NO_INLINE_PEEPHOLE);
  dontkeep_initialized_data = given(GO_DONTKEEP_INITIALIZED_DATA);
  fp_associative = given(GO_FP_ASSOCIATIVE);
  no_alias_opt = given(GO_NO_ALIAS_OPT);
  double_push = given(GO_DOUBLE_PUSH);
  opt_speed = given(GO_SPEED);
  opt_size = given(GO_SIZE);
  unroll_all = given(GO_UNROLL_ALL);
  debug_info = given(GO_G);
  dmalloc_mode = given(GO_DMALLOC);
  // Copied before target_init(), so a value the code generator chooses there replaces this one.
  short_push = given(GO_SHORT_PUSH);
  unsigned_char = given(GO_UNSIGNED_CHAR);
  opencl_mode = given(GO_OPENCL);
  max_opt_passes = option_number(GO_MAXOPTPASSES);
  inline_size = option_number(GO_INLINE_SIZE);
  unroll_size = option_number(GO_UNROLL_SIZE);
  inline_depth = option_number(GO_INLINE_DEPTH);
  coloring = option_number(GO_COLORING);
  disable_mask = option_number(GO_DISABLE);
  inline_memcpy = option_number(GO_INLINE_MEMCPY);
}

// Has to follow apply_optimizer_mask(), which would otherwise overwrite the -1. That value also
// sets the global register bit, so release_allocator_reservations() leaves the marks alone.
void apply_wpo() {
  wpo_mode = given(GO_WPO);
  if (!wpo_mode) return;
  cross_module = true;
  optflags = -1;  // every optimization
}

// The symbol tables own the list of external identifiers and its hash table.
void create_external_hashtable() {
  init_external_identifiers(given(GO_HASH_SIZE) ? option_number(GO_HASH_SIZE) : 1000);
}

void refuse_ecpp() {
  if (!given(GO_ECPP)) return;
  if (c99_mode)
    error(333, "c99", "ecpp");
  else
    error(334, "EC++");
}

// Reads cross_module, so both the optimizer mask and -wpo must have been applied. Having no inputs
// is accepted when a command file is given to supply the names.
void check_input_count() {
  size_t inputs = drv.cl.inputs.size();
  if (inputs > 1 && !cross_module) error(1);
  if (inputs == 0 && !given(GO_CMD)) error(6);
}

// Options that override a choice of the code generator are applied after target_init(), and the
// three copy limits only when given, so that its own values otherwise remain.
void start_code_generator() {
  if (!target_init()) std::exit(1);
  if (given(GO_CLIST_COPY_STACK)) clist_copy_stack = option_number(GO_CLIST_COPY_STACK);
  if (given(GO_CLIST_COPY_STATIC)) clist_copy_static = option_number(GO_CLIST_COPY_STATIC);
  if (given(GO_CLIST_COPY_POINTER)) clist_copy_pointer = option_number(GO_CLIST_COPY_POINTER);
  force_statics = given(GO_FORCE_STATICS);
  prefer_statics = given(GO_PREFER_STATICS);
  range_opt = given(GO_RANGE_OPT);
  merge_strings = given(GO_MERGE_STRINGS);
  sec_per_obj = given(GO_SEC_PER_OBJ);
  no_eff_ics = given(GO_NO_EFF_ICS);
  early_eff_ics = given(GO_EARLY_EFF_ICS);
  mask_opt = given(GO_MASK_OPT);
  no_array_idx_opt = given(GO_NO_ARRAY_IDX_OPT);
  // The old value is kept in the test because ANSI mode may already have set it.
  no_binary_constants = no_binary_constants || given(GO_NO_BINARY_CONSTANTS);
  apply_reserved_registers();
}

// Mark 2 keeps a register out of use only while the global allocator runs.
void release_allocator_reservations() {
  if (optflags & GLOBAL_REGISTERS_BIT) return;
  for (int r = 0; r <= MAXR; r++) {
    // Copy first, then clear: a register marked 2 stays 2 in simple_regsa while regsa drops to 0.
    // Other marks end up the same in both arrays.
    simple_regsa[r] = regsa[r];
    if (regsa[r] == 2) regsa[r] = 0;
  }
}

// Zero means that the code generator set no value. Arguments then take the largest alignment and
// types take 1, so no type is left with alignment 0.
void complete_alignments() {
  if (align_arguments == 0) align_arguments = maxalign;
  for (int t = 0; t <= MAX_TYPE; t++)
    if (align[t] == 0) align[t] = 1;
}

// With -noasm drv.out stays null, which later steps test before they write. A name given by option
// is used as it stands; otherwise the extension of the input name is replaced.
void open_output() {
  if (noasm_mode) return;
  const char *name = option_text(GO_OUTPUT);
  if (name) {
    drv.out = open_out(name, nullptr);
  } else {
    if (!drv.input_name) error(374);
    drv.out = open_out(drv.input_name, wpo_mode ? "o" : "asm");
  }
  if (!drv.out) std::exit(1);
  if (wpo_mode) write_token_object_header(drv.out);
}

void open_dump_files() {
  if (!given(GO_IC1) && !given(GO_IC2)) return;
  // The input name comes first here, so the dumps are named after the source even when the output
  // has a name of its own.
  const char *base = drv.input_name ? drv.input_name : option_text(GO_OUTPUT);
  if (!base) error(374);
  if (given(GO_IC1)) drv.ic1 = open_out(base, "ic1");
  if (given(GO_IC2)) drv.ic2 = open_out(base, "ic2");
}

void open_command_file() {
  const char *name = option_text(GO_CMD);
  if (!name) return;
  drv.cmd = fopen(name, "r");
  if (!drv.cmd) error(7, name);
}

// The order matters throughout: options are copied before the steps that read them, target_init()
// runs before its results are adjusted, and the output is open before debug information is started
// in it.
void start_up() {
  print_banners();
  if (given(GO_DEBUG)) debug_mask = option_number(GO_DEBUG);
  // The language mode comes first: the feature word depends on it.
  apply_language_mode();
  pp_features = compose_features();
  apply_error_limit_and_ansi();
  apply_optimizer_mask();
  copy_plain_options();
  apply_wpo();
  if (given(GO_MISRA)) misra_select_version(option_number(GO_MISRA));
  create_external_hashtable();
  // Comes after copy_plain_options(), which assigns both variables. An explicit unroll size wins
  // over the size option.
  if (opt_size && !given(GO_UNROLL_SIZE)) unroll_size = 0;
  refuse_ecpp();
  if (c99_mode) make_c99_messages_mandatory();
  check_input_count();
  start_code_generator();
  release_allocator_reservations();
  complete_alignments();
  init_output_ring();
  // Cleared only now because target_init() chooses this setting.
  if (given(GO_NO_MULTIPLE_CCS)) multiple_ccs = false;
  open_output();
  if (debug_info && drv.out) debug_info_begin(drv.out);
  open_dump_files();
  if (driver_hook.init_preprocessor) driver_hook.init_preprocessor();
  open_command_file();
}

}  // namespace

FILE *open_out(const char *name, const char *extension) {
  std::string path = name;
  if (extension) {
    size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.erase(dot);
    path += '.';
    path += extension;
  }
  refuse_output_over_input(path);
  FILE *f = fopen(path.c_str(), "w");
  if (!f) fprintf(stderr, "Couldn't open <%s> for output!\n", path.c_str());
  return f;
}

void run_translation_units();  // units.cpp

void compiler_main(int argc, char **argv) {
  diag_reset();
  parse_command_line(argc, argv, drv.cl);
  if (!drv.cl.inputs.empty()) drv.input_name = drv.cl.inputs.front();
  start_up();
  run_translation_units();
  // Does not return. Outside cross-module mode the first unit has already ended the run this way,
  // from run_unit().
  raus();
}
