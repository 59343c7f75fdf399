// Records shared by the parts of the preprocessor: the per-file lexer state,
// conditional groups, macros, and the one module state.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "main/diag.h"
#include "preprocessor/preprocessor.h"

using token_list = std::vector<Token>;

constexpr int READ_BUFFER_SIZE = 8192;
constexpr int LINE_COPY_SIZE = 80;  // keeps 79 characters
constexpr int MAX_CONDITIONAL_DEPTH = 63;
constexpr int MAX_INCLUDE_DEPTH = 1024;

// One open #if/#ifdef/#ifndef group.
struct cond_group {
  bool outer_emitting;  // the enclosing code was emitted
  bool taken;           // one branch of the group has been taken
  bool active;          // the current branch is the taken one
  bool else_seen;
};

enum class guard_watch { waiting, guarded, closed, none };

struct include_cache_entry;

// One source file being read: raw characters, line, line copy, conditional
// groups and the include-guard watch.
struct lexer_file {
  FILE *in = nullptr;
  std::string memory;  // text source (no FILE)
  std::vector<char> buffer;
  size_t fill = 0, pos = 0;
  bool at_eof = false;
  bool dead = false;  // the rest of the file is skipped after a fatal lexer error

  int64_t line = 1;
  // Characters pushed back at the raw level (before trigraphs) and after
  // trigraphs and splices.
  int raw_back[4];
  int raw_back_count = 0;
  int char_back[4];
  int char_back_count = 0;

  char line_copy[LINE_COPY_SIZE];
  int line_copy_length = 0;
  bool line_copy_reset = false;  // a newline was read: the next character starts a new copy

  bool line_start = true;  // no token yet on this line

  std::vector<cond_group> groups;
  guard_watch guard = guard_watch::waiting;
  std::string guard_name;
  include_cache_entry *cache_entry = nullptr;

  std::string name;         // current file name (diagnostics, #line)
  const char *interned_name = nullptr;  // the interned copy of `name`
  std::string opened_path;  // empty for the main file and after #line with a name
  std::string real_path;    // path the file was opened under (main file too), untouched by #line
  int include_dir_index = -1;
  int64_t include_line = 0;  // line of the #include in the including file
};

// Is every enclosing group taken?
inline bool file_emitting(const lexer_file &f) {
  if (f.groups.empty()) return true;
  const cond_group &g = f.groups.back();
  return g.outer_emitting && g.active;
}

enum class special_macro { none, line, file, date, time, amigadate, stdc, pragma_op, defined };

struct macro {
  std::string name;
  int nparams = -1;  // -1: object-like
  std::vector<std::string> params;
  bool variadic = false;
  std::string body;  // compact replacement list
  special_macro special = special_macro::none;
  bool disabled = false;  // being expanded
  macro *next = nullptr;  // hash chain
};

struct include_cache_entry {
  std::string key;
  std::string path;
  int dir_index = -1;
  std::string guard;  // empty until known
  include_cache_entry *next = nullptr;
};

// ---- lexer (lexer.cpp) ------------------------------------------------------------
void lexer_open_file(lexer_file &f, FILE *in);
void lexer_open_text(lexer_file &f, std::string text);
int next_char(lexer_file &f);
void unget_char(lexer_file &f, int c);
// 0: a token in t; 1: end of file; 2: an error ended the token and the file.
int lex_next(lexer_file &f, Token &t);
// Skips the rest of a line in a skipped group (comments and quotes respected,
// no messages).  Leaves the newline unread.
void skip_to_line_end(lexer_file &f);
// Tokens up to the end of the line (the newline is read, not stored), white
// space and comments folded into space_before.  False when an error ended
// the line.
bool read_line_tokens(lexer_file &f, token_list &out);
// Lexes `text` as exactly one token (the result of ##); false otherwise.
bool lex_single_token(const std::string &text, Token &t);

// ---- module state (pp_state.cpp) --------------------------------------------------
struct expansion_context {
  token_list tokens;
  size_t pos = 0;
  macro *m = nullptr;  // disabled while this context is open
};

struct pp_unit_state {
  int features = 0;
  std::vector<std::unique_ptr<lexer_file>> files;  // back() is current
  std::vector<include_frame> frames;               // for the diagnostics
  std::vector<std::string> include_dirs;
  include_hook_fn include_hook = nullptr;
  file_opener_fn file_opener = nullptr;
  bool ended = false;
  bool quiet = false;  // messages off (re-lexing the result of ##)
  // Expansion of the file's tokens.
  std::vector<expansion_context> contexts;
  token_list lookahead;  // tokens read ahead, last is next
};

extern pp_unit_state pp;

inline lexer_file &current_file() { return *pp.files.back(); }
inline bool feature(int bit) { return (pp.features & bit) != 0; }

// Interned file name that lives for the run.
const char *intern_name(const std::string &name);
// The interned current name of a file.
const char *file_name_of(lexer_file &f);
// Copies the current file's position into the diagnostics' record.
void sync_diag_position();

// Reports by text; `text` must be in the message table (a text it lacks is
// not reported).  Warnings marked (s) or (x) need their feature bit.
bool pp_may_report(const char *text);
template <class... A>
void pp_err(int64_t line, const char *text, A... args) {
  if (pp_may_report(text)) pp_error(static_cast<int>(line), text, args...);
}
template <class... A>
void pp_warn(int64_t line, const char *text, A... args) {
  if (pp_may_report(text)) pp_warning(static_cast<int>(line), text, args...);
}
template <class... A>
void pp_warn_standard(int64_t line, const char *text, A... args) {
  if (feature(PPF_STANDARD_WARNINGS)) pp_warn(line, text, args...);
}
template <class... A>
void pp_warn_extra(int64_t line, const char *text, A... args) {
  if (feature(PPF_EXTRA_WARNINGS)) pp_warn(line, text, args...);
}

// ---- macros (macros.cpp) ----------------------------------------------------------
void macro_table_reset();
macro *find_macro(const std::string &name);
bool is_special_name(const std::string &name);
// #define and #undef on the tokens of the line after the directive name.
void define_directive(const token_list &line_tokens, int64_t line);
void undef_directive(const token_list &line_tokens, int64_t line);
// Tokens of the compact replacement list.
token_list decode_body(const macro &m);
const std::string &date_string();
const std::string &time_string();
const std::string &amigadate_string();

// ---- expansion (expand.cpp) -------------------------------------------------------
// A source of raw tokens for the expander: the file (through the directive
// processor) or a fixed list (a directive line, a macro argument).
struct token_source {
  const token_list *list = nullptr;  // nullptr: the current file
  size_t pos = 0;
  std::vector<expansion_context> *contexts = nullptr;
  token_list *lookahead = nullptr;
};
// Next fully expanded token; false at the end of the source.
bool expanded_token(token_source &src, Token &t);
// Expands a whole list (directive lines, arguments).
token_list expand_list(const token_list &in);
// `#` applied to the tokens of an argument.
Token stringify(const token_list &arg, int64_t line);

// ---- directives (directives.cpp) --------------------------------------------------
// Next token of the current file that survives conditional inclusion, after
// running directives; white space folded into space_before, newlines dropped.
// False at the end of the main file.
bool file_token(Token &t);

// ---- #if (if_expr.cpp) ------------------------------------------------------------
// Evaluates the expanded tokens of a #if line.  Returns false after an error
// (reported); otherwise `value` holds the result.
bool eval_if_tokens(const token_list &tokens, int64_t line, bool &value);
// Replaces `defined NAME` and `defined ( NAME )` by 1L or 0L.
token_list replace_defined(const token_list &in, int64_t line, bool &ok);
