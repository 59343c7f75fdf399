// The compiler driver: start-up from the command line, the run over the
// translation units, the files of the run, and the cross-module phase.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "main/options.h"

struct var_desc;

// Runs the compiler; returns only through raus() (or exit on failed start-up).
[[noreturn]] void compiler_main(int argc, char **argv);

// Opens an output file for writing.  Without an extension the name is used
// unchanged; otherwise it is cut at its last '.' (anywhere in the name) and
// "." plus the extension is appended.  Failure: "Couldn't open <%s> for
// output!" on standard error and nullptr.
// An output that would replace an input file ends the run (status 1) with
// "Couldn't open <%s> for output: it is an input file!" instead.
FILE *open_out(const char *name, const char *extension);

// Ends the run as above when path names one of the run's input files (the
// inputs of the command line and of the command file, and the command file).
void refuse_output_over_input(const std::string &path);

// Closes an output file (nullptr is done); a write that failed on the way or
// a failed close is error 257.  Returns whether all went well.
bool close_output(FILE *&f);

// The next input name of a command file; false at its end or at an empty name.
bool read_command_file_name(FILE *cmd, std::string &name);

// Files and names of the whole run.
struct driver_state {
  command_line cl;
  const char *input_name = nullptr;  // first input of the command line
  FILE *out = nullptr;               // assembly or token object
  FILE *ic1 = nullptr;
  FILE *ic2 = nullptr;
  FILE *cmd = nullptr;               // command file
};
extern driver_state drv;

// The translation unit being read.
struct unit_state {
  const char *name = nullptr;
  FILE *in = nullptr;
  bool token_object = false;  // replayed instead of preprocessed
  FILE *e_file = nullptr;     // preprocessed text (-E)
  FILE *dep_file = nullptr;   // dependency line (-deps)
  int number = 0;             // count of units started
};
extern unit_state unit;

// Macro definitions of every source unit after the -D/-I arguments: the code
// generator's list, then the compiler's own, then those of the language mode
// and the speed/size options.  Each is "name" or "name=value".
std::vector<std::string> predefined_macros();

// The preprocessor reports every file it enters with the path it opened and
// whether the name was written in quotes; the dependency line lists it.
void note_included_file(const char *path, bool quoted);

// Ends the current unit's by-products: the dependency line gets its newline,
// the dependency, E and input files are closed.  Safe to call twice.
void finish_unit_files();

// Closes the files of the run (command file, output, dumps); raus step 8.
void close_run_files();

// ---- the stages that later modules provide --------------------------------------
// Until a hook is set the driver skips that stage: without a parser every
// unit ends right after its files are open.
struct driver_hooks {
  void (*init_preprocessor)() = nullptr;  // global preprocessor state (start-up)
  // Starts the preprocessor on unit.in with pp_features, defines the
  // -I/-D arguments (drv.cl.preprocessor) and predefined_macros().
  void (*start_source_unit)() = nullptr;
  void (*release_source_unit)() = nullptr;
  // Parses the unit: tokens from the preprocessor or the token object.
  void (*parse_unit)() = nullptr;
  // Cross-module mode: flag the known external variables as coming from an
  // earlier unit (before parsing), and append the unit's statics to the list
  // of units (after).
  void (*mark_earlier_unit_variables)() = nullptr;
  void (*append_unit_statics)() = nullptr;
};
extern driver_hooks driver_hook;

// Sets the hooks above to the stages that exist (src/main/stages.cpp).
void install_compiler_stages();
// Connects the front end, IC generation and function definitions to each
// other (part of install_compiler_stages; tests of those stages use it alone).
void connect_front_end_stages();

// ---- cross-module mode -------------------------------------------------------------
// Optimizes (real_gen 0) or generates (real_gen 1) one function kept as ICs.
void gen_function(FILE *f, var_desc *v, int real_gen);

// Runs the cross-module phase after the last input and ends through raus().
[[noreturn]] void run_cross_module();

// The work of the cross-module phase that needs the front end and the
// optimizer (variables, function_info, saved IC lists).
struct cross_module_hooks {
  void (*prepare_functions)() = nullptr;            // "first optimizing"
  void (*mark_used_objects)() = nullptr;            // "determining used objects"
  void (*generate_external_functions)(FILE *out) = nullptr;
  void (*generate_static_functions)(FILE *out) = nullptr;
  void (*generate_data)(FILE *out) = nullptr;       // "generating vars:"
  // gen_function's work after its common checks.
  void (*optimize_function)(var_desc *v) = nullptr;
  void (*generate_function)(FILE *out, var_desc *v) = nullptr;
};
extern cross_module_hooks cross_module_hook;
