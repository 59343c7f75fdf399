// The generic option table and the command-line parser.
#include "main/options.h"

#include <cstdlib>
#include <cstring>

#include "machines/target.h"
#include "main/diag.h"
#include "main/misra.h"

namespace {

// Each initializer sets only the member that the option's kind selects; a row of kind 0 is a plain
// flag and has no value to read.
constexpr option_value none{.number = 0};
constexpr option_value num(int64_t n) { return option_value{.number = n}; }
constexpr option_value fn(option_handler h) { return option_value{.handler = h}; }

constexpr int TEXT = OPT_TEXT, NUMBER = OPT_NUMBER, HANDLER = OPT_HANDLER;

}  // namespace

// The order is the search order and the slot numbers of generic_option_slot.
option_desc generic_options[GENERIC_OPTION_SLOTS] = {
    {"O", NUMBER, num(0)},
    {"o", TEXT, none},
    {"ic1", 0, none},
    {"ic2", 0, none},
    {"debug", NUMBER, num(0)},
    {"noasm", 0, none},
    {"quiet", 0, none},
    {"ansi", 0, none},
    {"maxerrors", NUMBER, num(10)},
    {"dontwarn", HANDLER, fn(dontwarn_handler)},
    {"warn", HANDLER, fn(warn_handler)},
    {"maxoptpasses", NUMBER, num(30)},
    {"inline-size", NUMBER, num(100)},
    {"+", 0, none},
    {"cpp-comments", 0, none},
    {"no-trigraphs", 0, none},
    {"no-inline-peephole", 0, none},
    {"final", 0, none},
    {"E", 0, none},
    {"dontkeep-initialized-data", 0, none},
    {"strip-path", 0, none},
    {"fp-associative", 0, none},
    {"iso", 0, none},
    {"no-alias-opt", 0, none},
    {"no-multiple-ccs", 0, none},
    {"unroll-size", NUMBER, num(200)},
    {"double-push", 0, none},
    {"speed", 0, none},
    {"size", 0, none},
    {"unroll-all", 0, none},
    {"stack-check", 0, none},
    {"inline-depth", NUMBER, num(1)},
    {"g", 0, none},
    {"c99", 0, none},
    {"wpo", 0, none},
    {"cmd", TEXT, none},
    {"noitra", 0, none},
    {"misra", NUMBER, num(0)},
    {"coloring", NUMBER, num(0)},
    {"dmalloc", 0, none},
    {"disable", NUMBER, num(0)},
    {"soft-float", 0, none},
    {"misrawarn", HANDLER, fn(misra_warn_handler)},
    {"misradontwarn", HANDLER, fn(misra_dontwarn_handler)},
    {"reserve-reg", HANDLER, fn(reserve_reg_handler)},
    {"ecpp", 0, none},
    {"short-push", 0, none},
    {"unsigned-char", 0, none},
    {"opencl", 0, none},
    {"no-include-stack", 0, none},
    {"deps", 0, none},
    {"deps-for-libs", 0, none},
    {"no-cpp-warn", 0, none},
    {"hash-size", NUMBER, num(1000)},
    {"warnings-as-errors", 0, none},
    {"clist-copy-stack", NUMBER, num(0)},
    {"clist-copy-static", NUMBER, num(0)},
    {"clist-copy-pointer", NUMBER, num(0)},
    {"inline-memcpy", NUMBER, num(16777215)},
    {"depobj", TEXT, none},
    {"c89", 0, none},
    {"force-statics", 0, none},
    {"prefer-statics", 0, none},
    {"range-opt", 0, none},
    {"merge-strings", 0, none},
    {"sec-per-obj", 0, none},
    {"no-eff-ics", 0, none},
    {"early-eff-ics", 0, none},
    {"mask-opt", 0, none},
    {"no-array-idx-opt", 0, none},
    {"no-binary-constants", 0, none},
    {"depfile", TEXT, none},
    {"c11", 0, none},
    // Slots 73 to 79 are empty.
};

namespace {
// Both tables are constant-initialized, so they are complete before this
// copy is taken.
struct initial_tables {
  option_desc generic[GENERIC_OPTION_SLOTS];
  option_desc target[TARGET_OPTION_SLOTS];
  // Copies whole records during static initialization, so the defaults are kept (such as 10 for
  // maxerrors) along with kind bits that carry no given mark yet.
  initial_tables() {
    for (int i = 0; i < GENERIC_OPTION_SLOTS; i++) generic[i] = generic_options[i];
    for (int i = 0; i < TARGET_OPTION_SLOTS; i++) target[i] = target_options[i];
  }
};
const initial_tables initial;
// Pointers into the argument strings, not copies, so those strings must stay alive until
// apply_reserved_registers has run.
std::vector<const char *> reserved_names;
}  // namespace

// Restoring the whole record brings back the default value and clears OPT_GIVEN in one step.
// Without that, the next command line would get warning 2 for options given in the previous one.
void reset_option_tables() {
  for (int i = 0; i < GENERIC_OPTION_SLOTS; i++) generic_options[i] = initial.generic[i];
  for (int i = 0; i < TARGET_OPTION_SLOTS; i++) target_options[i] = initial.target[i];
  reserved_names.clear();
}

bool option_given(int slot) { return (generic_options[slot].kind & OPT_GIVEN) != 0; }
// Returns the table's default when the option was not given, so inline-size reads as 100.
int64_t option_number(int slot) { return generic_options[slot].value.number; }
// The mark is tested first because a text option that was not given has had only its number member
// set.
const char *option_text(int slot) { return option_given(slot) ? generic_options[slot].value.text : nullptr; }

namespace {

// The test for an empty name matters as much as the one for null: a name of length 0 would match
// every flag in the prefix comparisons below.
bool is_empty_slot(const option_desc &o) { return o.name == nullptr || o.name[0] == 0; }

// Generic options match when the name is followed by the end or '='.
option_desc *find_generic(const char *flag) {
  for (option_desc &o : generic_options) {
    if (is_empty_slot(o)) continue;
    size_t len = strlen(o.name);
    // The character after the name decides: "warnings-as-errors" is not taken by "warn", because
    // flag[4] is 'i', while "warn=12" is.
    if (strncmp(flag, o.name, len) == 0 && (flag[len] == 0 || flag[len] == '=')) return &o;
  }
  return nullptr;
}

// The code generator's options match by prefix alone.
option_desc *find_target(const char *flag) {
  for (option_desc &o : target_options) {
    if (is_empty_slot(o)) continue;
    // The first match in table order wins, so a target name that begins with another target name
    // must stand before the shorter one to be reachable.
    if (strncmp(flag, o.name, strlen(o.name)) == 0) return &o;
  }
  return nullptr;
}

// Value text of a text or number option: after '=', or the next argument when
// that is empty.  nullptr when there is no '='.
const char *value_text(const char *after_name, int &i, int argc, char **argv) {
  if (after_name[0] != '=') return nullptr;
  const char *value = after_name + 1;
  // Advancing the caller's index keeps the parser from reading the value again as an input: "-o="
  // followed by "out" yields "out" and skips that argument. At the end of the command line the
  // value stays empty.
  if (value[0] == 0 && i + 1 < argc) value = argv[++i];
  return value;
}

// Applies one option argument; `i` advances over a consumed value argument.
void apply_option(option_desc &o, const char *arg, int &i, int argc, char **argv) {
  // The 1 skips the '-': for "-maxerrors=5" this points at "=5".
  const char *after_name = arg + 1 + strlen(o.name);
  // Handler options may be repeated, since each call adds its own setting; for the others the
  // first value stays in force.
  if ((o.kind & OPT_GIVEN) && !(o.kind & OPT_HANDLER)) {
    error(2, o.name);
    return;
  }
  // For a plain flag this mark is the whole effect, as no branch below applies to it.
  o.kind |= OPT_GIVEN;
  if (o.kind & OPT_HANDLER) {
    // The handler gets the text with its '=' and checks it itself; it cannot take its value from
    // the next argument.
    o.value.handler(after_name);
  } else if (o.kind & OPT_TEXT) {
    const char *value = value_text(after_name, i, argc, argv);
    if (!value) {
      error(3, o.name);
      return;
    }
    // The table keeps a pointer into the argument, not a copy.
    o.value.text = value;
  } else if (o.kind & OPT_NUMBER) {
    const char *value = value_text(after_name, i, argc, argv);
    if (!value) {
      error(4, o.name);
      return;
    }
    o.value.number = strtol(value, nullptr, 10);
  }
}

// Only the one letter after '-' counts, and case matters: "-debug" and "-inline-size" still reach
// the option tables.
bool is_preprocessor_argument(const char *arg) { return arg[1] == 'D' || arg[1] == 'I'; }

}  // namespace

option_desc *find_option(const char *flag) {
  // Generic names go first, so a short target prefix cannot capture a generic option.
  option_desc *o = find_generic(flag);
  return o ? o : find_target(flag);
}

void parse_command_line(int argc, char **argv, command_line &cl) {
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    if (arg[0] != '-') {
      cl.inputs.push_back(arg);
      continue;
    }
    // Tested ahead of the tables, so no option whose name begins with 'D' or 'I' can ever be
    // selected from a command line.
    if (is_preprocessor_argument(arg)) {
      cl.preprocessor.push_back(arg);
      continue;
    }
    option_desc *o = find_option(arg + 1);
    if (!o) {
      error(5, arg);
      continue;
    }
    apply_option(*o, arg, i, argc, argv);
  }
}

// The code generator names its registers only when it starts, after the
// command line has been read; reserved_names keeps them until then.
void reserve_reg_handler(const char *text) {
  if (text[0] != '=') {
    error(4, "reserve-reg");
    return;
  }
  reserved_names.push_back(text + 1);
}

void apply_reserved_registers() {
  for (const char *name : reserved_names) {
    // Register numbers start at 1 and entries without a name are passed over; r ends at MAXR + 1
    // when nothing matches.
    int r = 1;
    while (r <= MAXR && !(regnames[r] && strcmp(regnames[r], name) == 0)) r++;
    if (r > MAXR) {
      error(331, name);
      continue;
    }
    regsa[r] = 1;
  }
  // Emptying the list makes a second call do nothing until new names are queued.
  reserved_names.clear();
}
