// #pragma handling.  The text is compared with the keywords of the table in
// table order, each over its full length only (so "warnings" is `warn` and
// "optimize" is `opt`); what matches nothing goes to the code generator.
#include "main/pragma.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/options.h"
#include "main/settings.h"

namespace {

constexpr int64_t TRACE_PRAGMAS = 1;  // debug bit of the pragma traces

struct pragma_state {
  function_info *current_fi = nullptr;  // record of the last finfo
  int inline_state = 0;
  int header_depth = 0;
  int64_t pack = 0;
  int64_t pack_stack[PACK_STACK_SIZE] = {};
  int pack_depth = 0;
};
pragma_state ps;

bool tracing() { return (debug_mask & TRACE_PRAGMAS) != 0; }

bool starts_with(const char *s, const char *word) { return std::strncmp(s, word, std::strlen(word)) == 0; }

var_desc *visible_variable(const char *name) { return fi_hook.find_var ? fi_hook.find_var(name) : nullptr; }
// File scope holds the external identifiers and the file's static objects;
// the latter are not in the external table, so they are found through the
// visible names unless a block hides them.
var_desc *file_scope_variable(const char *name) {
  var_desc *v = visible_variable(name);
  if (v && v->nesting == 0) return v;
  return fi_hook.find_ext_var ? fi_hook.find_ext_var(name) : nullptr;
}

bool is_function(const var_desc *v) { return v && v->vtyp && type_code_of(v->vtyp->flags) == T_FUNCTION; }

// ---- optimization and warnings ------------------------------------------------------
void opt_pragma(const char *s) {
  long long mask = std::strtoll(skip_blanks(s), nullptr, 10);
  optflags = mask;
  generic_options[GO_O].value.number = mask;
  if (tracing()) std::printf("#pragma opt %ld\n", static_cast<long>(mask));
}

void dontwarn_pragma(const char *s) { push_warning_state(skip_blanks(s), false); }
void warn_pragma(const char *s) { push_warning_state(skip_blanks(s), true); }
void popwarn_pragma(const char *) { pop_warning_state(); }

void begin_header_pragma(const char *) { ps.header_depth++; }
void end_header_pragma(const char *) { ps.header_depth--; }

// ---- function_info pragmas -----------------------------------------------------------
void pfi_pragma(const char *s) {
  char name[FI_NAME_SIZE];
  scan_identifier(skip_blanks(s), name);
  if (tracing()) std::printf("print function_info %s\n", name);
  var_desc *v = visible_variable(name);
  if (v && v->fi) print_fi(stdout, v->fi);
}

// An unknown name leaves no current record, so that the fi_ pragmas meant for
// it do not change the record of the function named before.
void finfo_pragma(const char *s) {
  char name[FI_NAME_SIZE];
  scan_identifier(skip_blanks(s), name);
  var_desc *v = visible_variable(name);
  if (!is_function(v)) {
    ps.current_fi = nullptr;
    return;
  }
  ps.current_fi = fi_of(v);
  if (tracing()) std::printf("new function_info %s\n", name);
}

void fi_flags_pragma(const char *s) {
  if (!ps.current_fi) return;
  unsigned long long flags = std::strtoull(skip_blanks(s), nullptr, 10);
  ps.current_fi->flags = flags;
  if (tracing()) std::printf("fi_flags %lu\n", static_cast<unsigned long>(flags));
}

// fi_uses/fi_changes/fi_calls: a file-scope name and a number; an unknown name
// gives an entry without a variable.
using fi_append_fn = void (*)(function_info *, var_desc *, int);
void fi_entry_pragma(const char *s, fi_append_fn append, const char *trace) {
  if (!ps.current_fi) return;
  char name[FI_NAME_SIZE];
  s = scan_identifier(skip_blanks(s), name);
  int flags = static_cast<int>(std::strtol(skip_blanks(s), nullptr, 10));
  append(ps.current_fi, file_scope_variable(name), flags);
  if (tracing()) std::printf(trace, name, flags);
}
void fi_uses_pragma(const char *s) { fi_entry_pragma(s, fi_add_use, "new fi_use %s,%d\n"); }
void fi_changes_pragma(const char *s) { fi_entry_pragma(s, fi_add_change, "new fi_change %s,%d\n"); }
void fi_calls_pragma(const char *s) { fi_entry_pragma(s, fi_add_call, "new fi_call %s,%d\n"); }

void fi_regs_pragma(const char *s) {
  if (!ps.current_fi) return;
  char name[FI_NAME_SIZE];
  scan_identifier(skip_blanks(s), name);
  int r = register_by_name(name, false);
  if (r) ps.current_fi->regs_changed |= uint64_t{1} << r;
}

void format_like_pragma(const char *s, const char *trace, uint64_t flag) {
  char name[FI_NAME_SIZE];
  scan_identifier(skip_blanks(s), name);
  if (tracing()) std::printf(trace, name);
  var_desc *v = visible_variable(name);
  if (!v) return;
  v->flags |= flag;
  if (tracing()) std::printf("succeeded\n");
}
void printflike_pragma(const char *s) { format_like_pragma(s, "printflike %s\n", V_PRINTFLIKE); }
void scanflike_pragma(const char *s) { format_like_pragma(s, "scanflike %s\n", V_SCANFLIKE); }

// ---- inlining and packing ----------------------------------------------------------------
void only_inline_pragma(const char *s) {
  bool on = starts_with(skip_blanks(s), "on");
  ps.inline_state = on ? 1 : 2;
  if (tracing()) std::printf(on ? "only-inline on\n" : "only-inline off\n");
}

// A negative value would make member alignments negative: it means no packing.
void set_pack(const char *s) {
  long long value = std::strtoll(s, nullptr, 0);
  ps.pack = value < 0 ? 0 : value;
}

void push_pack() {
  if (ps.pack_depth == PACK_STACK_SIZE) {  // full: drop the oldest
    std::memmove(ps.pack_stack, ps.pack_stack + 1, (PACK_STACK_SIZE - 1) * sizeof ps.pack_stack[0]);
    ps.pack_depth--;
  }
  ps.pack_stack[ps.pack_depth++] = ps.pack;
}

void pack_pragma(const char *s) {
  s = skip_blanks(s);
  if (*s == '(') s = skip_blanks(s + 1);
  if (starts_with(s, "push")) {
    push_pack();
    s = skip_blanks(s + 4);
    if (*s == ',') set_pack(s + 1);
  } else if (starts_with(s, "pop")) {
    if (ps.pack_depth > 0) ps.pack = ps.pack_stack[--ps.pack_depth];
  } else if (*s == ')') {
    ps.pack = 0;
  } else {
    set_pack(s);
  }
}

// ---- the table ---------------------------------------------------------------------------
struct pragma_entry {
  const char *keyword;
  void (*handle)(const char *rest);  // the text after the keyword
};

constexpr pragma_entry pragmas[] = {
    {"opt", opt_pragma},
    {"dontwarn", dontwarn_pragma},
    {"warn", warn_pragma},
    {"popwarn", popwarn_pragma},
    {"begin_header", begin_header_pragma},
    {"end_header", end_header_pragma},
    {"pfi", pfi_pragma},
    {"finfo", finfo_pragma},
    {"fi_flags", fi_flags_pragma},
    {"fi_uses", fi_uses_pragma},
    {"fi_changes", fi_changes_pragma},
    {"fi_calls", fi_calls_pragma},
    {"fi_regs", fi_regs_pragma},
    {"printflike", printflike_pragma},
    {"scanflike", scanflike_pragma},
    {"only-inline", only_inline_pragma},
    {"pack", pack_pragma},
};

}  // namespace

void handle_pragma(const char *text) {
  error(163);
  const char *s = skip_blanks(text ? text : "");
  for (const pragma_entry &p : pragmas) {
    if (starts_with(s, p.keyword)) {
      p.handle(s + std::strlen(p.keyword));
      return;
    }
  }
  target_pragma(s);  // its answer is not used
}

int64_t pack_alignment() { return ps.pack; }
int header_nesting() { return ps.header_depth; }
int inline_pragma_state() { return ps.inline_state; }
function_info *current_pragma_fi() { return ps.current_fi; }
int pack_stack_depth() { return ps.pack_depth; }

void pragma_state_reset() { ps = pragma_state{}; }
