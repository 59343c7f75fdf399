// Directive lines: dispatch, conditional inclusion, #line, #error,
// #warning, #pragma and the pass-through of unknown directives; the reading
// of the file's tokens around them.
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "preprocessor/pp_include.h"
#include "preprocessor/pp_internal.h"

namespace {

// Delivers the tokens of the current file one at a time and carries out the directive lines met on
// the way. file_token is the entry: it first empties the queue of tokens left by directives, then
// at each line start either runs a directive, drops the line if it is compiled out, or hands over
// to the lexer. Conditional directives keep a stack of groups in the file, and are followed in
// skipped code too so that the nesting stays right. Alongside, the file's guard state tracks
// whether one #ifndef group encloses everything in it. The queue and the pending space are shared
// by all files and have to be reset together.
enum class directive { none, define_, undef, if_, ifdef, ifndef, else_, elif, endif, include, include_next,
                       pragma, error, warning, line };

struct directive_name {
  const char *name;
  directive kind;
};
const directive_name directive_names[] = {
    {"define", directive::define_}, {"undef", directive::undef},     {"if", directive::if_},
    {"ifdef", directive::ifdef},    {"ifndef", directive::ifndef},   {"else", directive::else_},
    {"elif", directive::elif},      {"endif", directive::endif},     {"include", directive::include},
    {"include_next", directive::include_next}, {"pragma", directive::pragma}, {"error", directive::error},
    {"warning", directive::warning}, {"line", directive::line},
};

// Tokens a directive hands on (pragmas, rogue lines), delivered before the
// file is read further.
token_list queued;
// Index of the next queued token to deliver; those before it have been moved out and must not be
// read again.
size_t queued_pos = 0;
// Set when blanks, a comment, a newline or a directive has passed since the last token from the
// lexer; it becomes space_before of the next one.
bool pending_space = false;

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
// The range test comes first: it turns away EOF and bytes from 128 up, so isalnum gets only values
// it is defined for and the locale cannot add letters.
bool is_ident_char(int c) { return c == '_' || (c >= 0 && c < 128 && isalnum(c)); }

void queue_token(Token t) {
  // Storage is reclaimed only once the whole queue has been delivered, so tokens still waiting
  // keep their place and order.
  if (queued_pos == queued.size()) {
    queued.clear();
    queued_pos = 0;
  }
  queued.push_back(std::move(t));
}

// Skips the rest of the line and its newline.
void finish_line(lexer_file &f) {
  skip_to_line_end(f);
  next_char(f);
}

// Raw characters up to the newline (which is read too).
std::string rest_of_line(lexer_file &f) {
  std::string text;
  // The newline is not part of the text, and the end of the file closes the line as well.
  for (;;) {
    int c = next_char(f);
    if (c == '\n' || c == EOF) return text;
    text += static_cast<char>(c);
  }
}

token_list line_tokens(lexer_file &f) {
  token_list tokens;
  read_line_tokens(f, tokens);
  const char *file = file_name_of(f);
  for (Token &t : tokens) t.file = file;
  return tokens;
}

// Skips blanks and comments after '#'; the comment warning is for taken code.
void skip_directive_space(lexer_file &f, int64_t line, bool emitting) {
  for (;;) {
    int c = next_char(f);
    if (is_blank(c)) continue;
    if (c == '/') {
      int d = next_char(f);
      if (d == '*') {
        if (emitting) pp_warn_extra(line, "comment in the middle of a cpp directive");
        int prev = 0;
        for (;;) {
          int e = next_char(f);
          if (e == EOF) return;
          if (prev == '*' && e == '/') break;
          prev = e;
        }
        continue;
      }
      // Two characters go back here, the later one first, so that '/' is read again before d.
      unget_char(f, d);
    }
    unget_char(f, c);
    return;
  }
}

// The directive's name read character by character (also in skipped code,
// where the line must not be lexed).
std::string read_name(lexer_file &f) {
  std::string name;
  int c = next_char(f);
  // A name cannot begin with a digit, so for "# 33" the result is empty and the digits stay in the
  // input.
  if (!(is_ident_char(c) && !(c >= '0' && c <= '9'))) {
    unget_char(f, c);
    return name;
  }
  while (is_ident_char(c)) {
    name += static_cast<char>(c);
    c = next_char(f);
  }
  unget_char(f, c);
  return name;
}

directive lookup(const std::string &name) {
  for (const directive_name &d : directive_names)
    if (name == d.name) return d.kind;
  return directive::none;
}

// These are carried out in skipped code as well; without them an inner #endif would close the
// wrong group.
bool is_conditional(directive d) {
  return d == directive::if_ || d == directive::ifdef || d == directive::ifndef || d == directive::else_ ||
         d == directive::elif || d == directive::endif;
}

// ---- conditional inclusion -----------------------------------------------------

void push_group(lexer_file &f, bool outer, bool taken) { f.groups.push_back({outer, taken, taken, false}); }

// Too deep: the group counts, is treated as taken, its line is ignored.
bool too_deep(lexer_file &f, int64_t line, bool emitting) {
  if (static_cast<int>(f.groups.size()) < MAX_CONDITIONAL_DEPTH) return false;
  pp_err(line, "too many levels of conditional inclusion (max 63)");
  // The group is pushed despite the error so that its #endif finds a partner and does not close
  // the group around it.
  push_group(f, emitting, true);
  finish_line(f);
  return true;
}

// Evaluates a #if/#elif line; false after an error.
bool condition_value(lexer_file &f, int64_t line, bool &value) {
  token_list tokens = line_tokens(f);
  if (tokens.empty()) {
    pp_err(line, "void condition for a #if/#elif");
    return false;
  }
  bool ok = true;
  // The defined operator is resolved before macro expansion, since its operand must be looked up
  // as a name and not replaced by the macro's value.
  token_list replaced = replace_defined(tokens, line, ok);
  if (!ok) return false;
  token_list expanded = expand_list(replaced);
  if (expanded.empty()) {
    pp_err(line, "void condition (after expansion) for a #if/#elif");
    return false;
  }
  return eval_if_tokens(expanded, line, value);
}

void do_if(lexer_file &f, int64_t line, bool emitting) {
  if (too_deep(f, line, emitting)) return;
  if (!emitting) {
    push_group(f, false, true);
    finish_line(f);
    return;
  }
  bool value = true;
  // After an error the group counts as taken: its text is read, and the #elif and #else branches
  // are skipped. The value is set again because a failed evaluation may have written to it.
  if (!condition_value(f, line, value)) value = true;
  push_group(f, true, value);
}

void do_ifdef(lexer_file &f, int64_t line, bool emitting, bool negated) {
  if (too_deep(f, line, emitting)) return;
  if (!emitting) {
    push_group(f, false, true);
    finish_line(f);
    return;
  }
  token_list tokens = line_tokens(f);
  // Stays true after an error, so the group is read as in do_if.
  bool value = true;
  if (tokens.empty()) {
    pp_err(line, negated ? "unfinished #ifndef" : "unfinished #ifdef");
  } else if (tokens[0].kind != tok_name) {
    pp_err(line, negated ? "illegal macro name for #ifndef" : "illegal macro name for #ifdef");
  } else {
    if (tokens.size() > 1) pp_warn_standard(line, negated ? "trailing garbage in #ifndef" : "trailing garbage in #ifdef");
    // For #ifndef the test is inverted: an undefined name gives false != true, so the group is
    // taken.
    value = (find_macro(tokens[0].text) != nullptr) != negated;
    // Only an #ifndef outside all groups, with nothing before it in the file, can be a guard. Its
    // name is recorded whether or not the macro is already defined. The test has to come before
    // push_group, which makes the stack non-empty.
    if (negated && f.guard == guard_watch::waiting && f.groups.empty()) {
      f.guard = guard_watch::guarded;
      f.guard_name = tokens[0].text;
    }
  }
  push_group(f, true, value);
}

// The guard's own group gets an #else or #elif: no guard.
void guard_sees_branch(lexer_file &f) {
  // The guard's group is the outermost one, so a depth of 1 means that the branch belongs to it;
  // deeper branches do not matter.
  if (f.guard == guard_watch::guarded && f.groups.size() == 1) f.guard = guard_watch::none;
}

void do_else(lexer_file &f, int64_t line) {
  finish_line(f);
  if (f.groups.empty()) {
    pp_err(line, "rogue #else");
    return;
  }
  cond_group &g = f.groups.back();
  if (g.else_seen) {
    // A misplaced #else is an error in live code but only a warning inside a skipped region.
    // Either way the group keeps its state.
    if (g.outer_emitting)
      pp_err(line, "rogue #else");
    else
      pp_warn_standard(line, "rogue #else in code compiled out");
    return;
  }
  guard_sees_branch(f);
  g.else_seen = true;
  // Active only if no earlier branch was taken. Marking it as taken afterwards does not turn it
  // off, since the two states are separate.
  g.active = !g.taken;
  g.taken = true;
}

void do_elif(lexer_file &f, int64_t line) {
  if (f.groups.empty()) {
    finish_line(f);
    pp_err(line, "rogue #elif");
    return;
  }
  cond_group &g = f.groups.back();
  if (g.else_seen) {
    finish_line(f);
    if (g.outer_emitting)
      pp_err(line, "rogue #elif");
    else
      pp_warn_standard(line, "rogue #elif in code compiled out");
    return;
  }
  guard_sees_branch(f);
  // The condition is not evaluated once a branch has been taken or the surrounding code is
  // skipped, so errors in it are not reported.
  if (!g.outer_emitting || g.taken) {
    g.active = false;
    finish_line(f);
    return;
  }
  bool value = false;
  // Unlike #if, a faulty #elif counts as false, which leaves a later branch the chance to be
  // taken.
  if (!condition_value(f, line, value)) value = false;
  cond_group &h = f.groups.back();
  h.active = value;
  h.taken = value;
}

void do_endif(lexer_file &f, int64_t line) {
  finish_line(f);
  if (f.groups.empty()) {
    pp_err(line, "unmatched #endif");
    return;
  }
  // The depth is checked before the pop, while the guard's own group is still on the stack. The
  // closed state lasts only until a further token or directive turns up.
  if (f.guard == guard_watch::guarded && f.groups.size() == 1) f.guard = guard_watch::closed;
  f.groups.pop_back();
}

// ---- other directives -----------------------------------------------------------

bool only_digits(const std::string &s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

void do_line(lexer_file &f, int64_t line) {
  token_list tokens = expand_list(line_tokens(f));
  if (tokens.empty() || tokens[0].kind != tok_number) {
    pp_err(line, "not a valid number for #line");
    return;
  }
  const std::string &number = tokens[0].text;
  if (!only_digits(number)) pp_warn_standard(line, "non-standard line number in #line");
  unsigned long long value = strtoull(number.c_str(), nullptr, 0);
  // 2147483647 is the largest number accepted; a spelling of more than ten characters is refused
  // whatever its value.
  if (number.size() > 10 || value > 2147483647ull) {
    pp_err(line, "out-of-bound line number for #line");
    return;
  }
  if (tokens.size() > 1) {
    const Token &name = tokens[1];
    if (name.kind != tok_string) {
      pp_err(line, "not a valid filename for #line");
      return;
    }
    size_t start = 1;
    if (name.text[0] == 'L') {
      pp_warn_standard(line, "wide string for #line");
      start = 2;
    }
    if (tokens.size() > 2) pp_warn_standard(line, "trailing garbage in #line");
    // The token's text includes its quotes. For L"a.c", six characters long, start is 2 and 6 - 2
    // - 1 = 3 characters remain: a.c.
    f.name = name.text.substr(start, name.text.size() - start - 1);
    f.opened_path.clear();  // __FILE__ names the file as #line says, also in an included file
  }
  // Set only after all checks, so a faulty file name leaves the line number unchanged too, and
  // after the directive's own tokens have been read.
  f.line = static_cast<int64_t>(value);
  sync_diag_position();
}

void do_pragma(lexer_file &f, int64_t line) {
  std::string text = rest_of_line(f);
  size_t b = text.find_first_not_of(" \t\v\f");
  if (b == std::string::npos || !feature(PPF_PRAGMA_TOKENS)) return;
  size_t e = text.find_last_not_of(" \t\v\f");
  Token t;
  t.kind = tok_pragma;
  t.line = line;
  // For text with two blanks before "once" and one after, b is 2 and e is 5, which gives 4
  // characters.
  t.text = text.substr(b, e - b + 1);
  t.file = file_name_of(f);
  queue_token(std::move(t));
}

// An unknown directive in taken code: '#' and the line go on as tokens.
void pass_rogue_line(lexer_file &f, int64_t line, const Token &sharp, const std::string &name) {
  pp_warn_extra(line, "rogue '#' dumped");
  const char *file = file_name_of(f);
  Token s = sharp;
  s.file = file;
  s.space_before = pending_space;
  queue_token(s);
  // The name was already read character by character, so it has to be rebuilt as a token and
  // queued between '#' and the rest of the line.
  if (!name.empty()) {
    Token n;
    n.kind = tok_name;
    n.text = name;
    n.line = line;
    n.file = file;
    n.space_before = true;
    queue_token(n);
  }
  for (Token &t : line_tokens(f)) queue_token(std::move(t));
}

void run_directive(lexer_file &f, const Token &sharp) {
  // Messages use the line of the '#', even if a comment within the directive runs over several
  // lines.
  int64_t line = sharp.line;
  bool emitting = file_emitting(f);
  skip_directive_space(f, line, emitting);
  std::string name = read_name(f);
  directive d = lookup(name);
  // Returns before the name is judged, so unknown directives in skipped code pass without a
  // warning.
  if (!emitting && !is_conditional(d)) {
    finish_line(f);
    return;
  }
  // The include-guard watch: only a first #ifndef keeps it going.
  if (f.guard == guard_watch::closed || (f.guard == guard_watch::waiting && d != directive::ifndef))
    f.guard = guard_watch::none;
  switch (d) {
    case directive::define_: define_directive(line_tokens(f), line); break;
    case directive::undef: undef_directive(line_tokens(f), line); break;
    case directive::if_: do_if(f, line, emitting); break;
    case directive::ifdef: do_ifdef(f, line, emitting, false); break;
    case directive::ifndef:
      do_ifdef(f, line, emitting, true);
      // Still waiting means that do_ifdef found no usable name, so this file has no guard.
      if (f.guard == guard_watch::waiting) f.guard = guard_watch::none;
      break;
    case directive::else_: do_else(f, line); break;
    case directive::elif: do_elif(f, line); break;
    case directive::endif: do_endif(f, line); break;
    case directive::include: include_directive(f, line, false); break;
    case directive::include_next: include_directive(f, line, true); break;
    case directive::pragma: do_pragma(f, line); break;
    // The text is passed as an argument and not as the format, so a percent sign in it does no
    // harm.
    case directive::error: pp_err(line, "#error%s", rest_of_line(f).c_str()); break;
    case directive::warning: pp_warn(line, "#warning%s", rest_of_line(f).c_str()); break;
    case directive::line: do_line(f, line); break;
    case directive::none: {
      // Looks one character ahead without using it up: pass_rogue_line needs the whole rest of the
      // line.
      int c = next_char(f);
      unget_char(f, c);
      if (name.empty() && (c == '\n' || c == EOF)) {
        pp_warn_extra(line, "null cpp directive");
        next_char(f);
      } else {
        pass_rogue_line(f, line, sharp, name);
      }
      break;
    }
  }
}

enum class line_begin { directive, other, end_of_file };

// At the start of a line: '#' or '%:' after blanks begins a directive.
line_begin look_at_line_start(lexer_file &f, Token &sharp) {
  // Noted before any character is read, as the line number of the directive.
  sharp.line = f.line;
  sharp.text.clear();
  int c = next_char(f);
  while (is_blank(c)) c = next_char(f);
  if (c == EOF) return line_begin::end_of_file;
  if (c == '#') {
    sharp.kind = tok_sharp;
    return line_begin::directive;
  }
  if (c == '%') {
    int d = next_char(f);
    if (d == ':') {
      sharp.kind = tok_dig_sharp;
      return line_begin::directive;
    }
    // Put back in reverse order of reading, so that the lexer sees '%' first. The blanks skipped
    // before it are not restored.
    unget_char(f, d);
  }
  unget_char(f, c);
  return line_begin::other;
}

}  // namespace

// The queue and the pending space outlive a single input, so leftovers would otherwise show up at
// the start of the next one.
void reset_directive_state() {
  queued.clear();
  queued_pos = 0;
  pending_space = false;
}

bool file_token(Token &t) {
  for (;;) {
    // Comes before the test for the end of input, so queued tokens are still delivered when no
    // file is left.
    if (queued_pos < queued.size()) {
      t = std::move(queued[queued_pos++]);
      return true;
    }
    if (pp.files.empty() || pp.ended) return false;
    // Looked up anew in each round, because the round before may have entered or left a file.
    lexer_file &f = current_file();
    if (f.line_start && !f.dead) {
      Token sharp;
      line_begin begin = look_at_line_start(f, sharp);
      if (begin == line_begin::end_of_file) {
        if (!leave_file()) return false;
        continue;
      }
      if (begin == line_begin::directive) {
        run_directive(f, sharp);
        // Makes the next token count as separated from the one before the directive. Queued tokens
        // already have their own flag and are not affected.
        pending_space = true;
        continue;
      }
      if (!file_emitting(f)) {
        // The line is dropped without being lexed, so unbalanced quotes in it cause no errors.
        // line_start stays set, and the next round looks for a directive again.
        finish_line(f);
        continue;
      }
      f.line_start = false;
    }
    int r = lex_next(f, t);
    if (r != 0) {
      // False means that no file is left to go on with; otherwise reading continues in the file
      // that is now current.
      if (!leave_file()) return false;
      continue;
    }
    if (t.kind == tok_space || t.kind == tok_comment) {
      pending_space = true;
      continue;
    }
    if (t.kind == tok_newline) {
      pending_space = true;
      // Newlines are not delivered; they count as space and let the next round look for a
      // directive.
      f.line_start = true;
      continue;
    }
    // A token before the #ifndef or after its #endif lies outside the guard, so the file is not
    // wholly enclosed. Blanks, comments and newlines never get this far and do no harm.
    if (f.guard == guard_watch::waiting || f.guard == guard_watch::closed) f.guard = guard_watch::none;
    t.space_before = pending_space;
    pending_space = false;
    t.file = file_name_of(f);
    return true;
  }
}
