// Numbered diagnostics and the end of the run.
#pragma once
#include <cstdio>

// Reports message n of the message table with its format arguments.
// Number -1 stands for the internal error 158.  Warnings return; errors are
// counted; fatal messages and the error limit end the run through raus().
void error(int n, ...);

// Internal error 158 "internal error %d in line %d of file %s !!" (fatal).
// `module` is the reporting module's source name, e.g. "supp.c" or
// "machines/65816/machine.c".
[[noreturn]] void internal_error(int code, int line, const char *module);

// Maps a source path (__FILE__) to the module name shown by internal errors.
const char *module_of_path(const char *path);

#define ierror(code) internal_error((code), __LINE__, module_of_path(__FILE__))

// Ends the run: closes blocks, lets the target finish, flushes output, closes
// files and exits with the run's status.  Never returns.
[[noreturn]] void raus();

// ---- source positions ---------------------------------------------------------
// The modules that know where the compiler stands (preprocessor, token
// stream, optimizer, code generator, function definitions) keep this record
// up to date; the diagnostics only read it.

struct include_frame {
  const char *file;  // name of the including file
  long line;         // line of its #include
};

struct diag_position {
  // Preprocessor: the current source line (not terminated; `pp_line_length`
  // characters), its file, and whether the main input has ended.
  const char *pp_line = nullptr;
  int pp_line_length = 0;
  const char *pp_file = nullptr;
  bool input_ended = false;
  // Line given with the last preprocessor message (class 0x80 position).
  int pp_message_line = 0;
  // Enclosing include files, outermost first (index 0 included the main file's
  // first header); the diagnostics print them innermost first.
  const include_frame *includes = nullptr;
  int include_count = 0;
  // Current token of the parser; no token: line -1.
  bool have_token = false;
  const char *token_file = nullptr;
  int token_line = 0;
  // Tokens come from a token object (no source lines exist).
  bool replaying_tokens = false;
  // IC being worked on by the optimizer or code generator; line 0: unknown.
  bool have_ic = false;
  int ic_line = 0;
  const char *ic_file = nullptr;
  // Name shown by "in function" positions.
  const char *function_name = "shouldn't happen!";
};

extern diag_position diag_pos;

// ---- state of the run -----------------------------------------------------------
struct diag_state {
  int error_count = 0;
  bool raus_running = false;
  // The parser stands between external declarations (initially true); an end
  // of input while false is an "unexpected end of file".
  bool outside_declaration = true;
  // Settings taken from the command line by the driver.
  long max_errors = 10;  // 0: no limit
  bool warnings_as_errors = false;
  bool strip_path = false;
  bool no_include_stack = false;
};

extern diag_state diag;

// Resets the message classes to the table and the state above to the start
// values (the driver's start; unit tests).
void diag_reset();

// ---- message switches -----------------------------------------------------------
// Handlers of -dontwarn=n[,n...] and -warn=n; `text` follows the option name
// and begins with '='.
void dontwarn_handler(const char *text);
void warn_handler(const char *text);

// The warning pragmas: push the current class of message `number_text` (a
// decimal number) and suppress (enable false) or enable it; pop restores the
// class of the last pushed message.  Up to WARNING_STACK_SIZE entries are kept;
// beyond that the change is made but not recorded, and the matching pops only
// count down.
constexpr int WARNING_STACK_SIZE = 128;
void push_warning_state(const char *number_text, bool enable);
void pop_warning_state();
// C99 requires messages 67, 161, 155 and 156: they become mandatory and
// enabled, whatever -dontwarn said before.
void make_c99_messages_mandatory();

int warning_stack_depth();  // recorded entries plus unrecorded pushes
void warning_stack_reset();

// ---- preprocessor entries -------------------------------------------------------
// The preprocessor reports by format text: the text is looked up in the table
// (records of preprocessor messages first, then the whole table) and `line`
// becomes the preprocessor position.  A text beginning with '#' is reported as
// 325 "#warning%s" when its second character is 'w' and as 292 "#error%s"
// otherwise; the arguments are then those of that format (the directive's raw
// rest of line).  Whether the report is an error or a warning follows the
// record found; both entries exist for the callers' clarity.
void pp_error(int line, const char *text, ...);
void pp_warning(int line, const char *text, ...);

// Number of the message whose text is `text` as the preprocessor entries find
// it, or -1.
int pp_message_number(const char *text);

// ---- end-of-run hooks -----------------------------------------------------------
// Steps of raus() that belong to later modules.  Empty until those modules set
// them.
struct raus_hooks {
  // Closes every open block down to and including file scope (writes the
  // unit's static data); does nothing when called from inside block closing.
  void (*close_all_blocks)() = nullptr;
  // Ends the process with the run's status; std::exit when not set (a fuzz
  // target throws instead, to go on with its next input).
  void (*exit_run)(int status) = nullptr;
};
extern raus_hooks raus_hook;
