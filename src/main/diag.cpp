// Reporting numbered diagnostics: headers by class, source echo, include
// stack, error counting and the error limit.
#include "main/diag.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "main/messages.h"

diag_position diag_pos;
diag_state diag;

namespace {

// Classes as the table defines them, for diag_reset().  The table is
// constant-initialized, so it is complete before this runs.
struct initial_classes {
  int cls[ALL_MESSAGE_COUNT];
  initial_classes() {
    for (int n = 0; n < ALL_MESSAGE_COUNT; n++) cls[n] = message_record(n)->cls;
  }
};
const initial_classes initial;

const char *text_or_empty(const char *s) { return s ? s : ""; }

const char *shown_file_name(const char *name) {
  name = text_or_empty(name);
  if (!diag.strip_path) return name;
  const char *shown = name;
  for (const char *p = name; *p; p++)
    if (*p == '/' || *p == ':' || *p == '\\') shown = p + 1;
  return shown;
}

bool limit_reached() { return diag.max_errors > 0 && diag.error_count >= diag.max_errors; }

// Ends the run unless raus() already runs (then the caller carries on).
void end_run() {
  if (!diag.raus_running) raus();
}

void echo_source_line() {
  if (diag_pos.input_ended) {
    fputs(">EOF\n", stderr);
    return;
  }
  int length = diag_pos.pp_line ? diag_pos.pp_line_length : 0;
  fprintf(stderr, ">%.*s\n", length, text_or_empty(diag_pos.pp_line));
}

// Writes the header; returns true when the message has a source position
// (and so an include stack).
bool write_header(int n, int cls, const char *kind) {
  if (diag_pos.replaying_tokens || (cls & MSG_NO_LINE)) {
    fprintf(stderr, "%s %d: ", kind, n);
    return false;
  }
  if (cls & (MSG_IN_FUNCTION | MSG_IC_LINE)) {
    if ((cls & MSG_IC_LINE) && diag_pos.have_ic && diag_pos.ic_line != 0)
      fprintf(stderr, "%s %d in line %d of \"%s\": ", kind, n, diag_pos.ic_line,
              shown_file_name(diag_pos.ic_file));
    else
      fprintf(stderr, "%s %d in function \"%s\": ", kind, n, text_or_empty(diag_pos.function_name));
    return false;
  }
  echo_source_line();
  const char *file;
  int line;
  if (cls & MSG_PREPROCESSOR) {
    file = diag_pos.pp_file;
    line = diag_pos.pp_message_line;
  } else {
    file = diag_pos.have_token ? diag_pos.token_file : diag_pos.pp_file;
    line = diag_pos.have_token ? diag_pos.token_line : -1;
  }
  fprintf(stderr, "%s %d in line %d of \"%s\": ", kind, n, line, shown_file_name(file));
  return true;
}

void write_include_stack() {
  if (diag.no_include_stack) return;
  for (int i = diag_pos.include_count - 1; i >= 0; i--)
    fprintf(stderr, "\tincluded from file \"%s\":%ld\n", text_or_empty(diag_pos.includes[i].file),
            diag_pos.includes[i].line);
}

const char *kind_word(int cls) {
  if (cls & MSG_ERROR) return "error";
  if (cls & MSG_WARNING) return "warning";
  return "";
}

void count_error(int cls) {
  diag.error_count++;
  if (limit_reached() && !(cls & MSG_NO_LIMIT)) {
    fputs("Maximum number of errors reached!\n", stderr);
    end_run();
  }
}

void report(int n, va_list ap) {
  if (n == -1) n = 158;
  message_desc *rec = message_record(n);
  if (!rec) internal_error(0, __LINE__, "main.c");
  if (limit_reached()) return;
  int cls = rec->cls;
  if (cls & MSG_SUPPRESSED) return;
  bool promoted = (cls & MSG_WARNING) && !(cls & MSG_ERROR) && diag.warnings_as_errors;

  bool positioned = write_header(n, cls, kind_word(cls));
  vfprintf(stderr, rec->text, ap);
  fputc('\n', stderr);
  if (positioned) write_include_stack();
  if (promoted) fprintf(stderr, "warning %d treated as error [-warnings-as-errors]\n", n);

  if ((cls & MSG_ERROR) || promoted) count_error(cls);
  if (cls & MSG_FATAL) {
    // A fatal message without the error class (300, a corrupted token
    // object) still makes the run fail.
    if (!(cls & MSG_ERROR) && !promoted) diag.error_count++;
    fputs("aborting...\n", stderr);
    end_run();
  }
}

void report_va(int n, ...) {
  va_list ap;
  va_start(ap, n);
  report(n, ap);
  va_end(ap);
}

bool is_preprocessor_message(int n) { return (message_record(n)->cls & MSG_PREPROCESSOR) != 0; }

// First record with this text, among preprocessor records when `pp_only`.
int find_text(const char *text, bool pp_only) {
  for (int n = 0; n < ALL_MESSAGE_COUNT; n++) {
    if (pp_only && !is_preprocessor_message(n)) continue;
    if (strcmp(message_record(n)->text, text) == 0) return n;
  }
  return -1;
}

// The text after "#error" or "#warning" of a directive text that no record
// has; it becomes the argument of 292 or 325.
const char *directive_rest(const char *text) {
  size_t name = strcspn(text, " \t");
  return text + name;
}

void report_pp(int line, const char *text, va_list ap) {
  diag_pos.pp_message_line = line;
  int n = pp_message_number(text);
  if (n < 0) internal_error(0, __LINE__, "main.c");
  if (text[0] == '#' && find_text(text, false) < 0)
    report_va(n, directive_rest(text));
  else
    report(n, ap);
}

}  // namespace

void error(int n, ...) {
  va_list ap;
  va_start(ap, n);
  report(n, ap);
  va_end(ap);
}

void internal_error(int code, int line, const char *module) {
  // A warning pragma may have switched 158 off; an internal error is shown anyway.
  messages[158].cls &= ~MSG_SUPPRESSED;
  report_va(158, code, line, text_or_empty(module));
  // Suppressed by a pragma, beyond the error limit or inside raus(): the run
  // still cannot go on.
  if (!diag.raus_running) raus();
  std::exit(1);
}

int pp_message_number(const char *text) {
  // The preprocessor's own record wins over a parser message with the same
  // text ("identifier expected", "out of memory", ...).  Table texts that
  // begin with '#' ("#else after #else", "#error%s") keep their records; any
  // other '#' text is the raw line of an #error or #warning directive.
  int n = find_text(text, true);
  if (n < 0) n = find_text(text, false);
  if (n < 0 && text[0] == '#') n = text[1] == 'w' ? 325 : 292;
  return n;
}

void pp_error(int line, const char *text, ...) {
  va_list ap;
  va_start(ap, text);
  report_pp(line, text, ap);
  va_end(ap);
}

void pp_warning(int line, const char *text, ...) {
  va_list ap;
  va_start(ap, text);
  report_pp(line, text, ap);
  va_end(ap);
}

void diag_reset() {
  for (int n = 0; n < ALL_MESSAGE_COUNT; n++) message_record(n)->cls = initial.cls[n];
  diag_pos = diag_position{};
  diag = diag_state{};
  warning_stack_reset();
}
