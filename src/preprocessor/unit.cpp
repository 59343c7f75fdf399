// A unit's start and end, and the preprocessor's output operation.
#include <cstring>

#include "preprocessor/pp_include.h"
#include "preprocessor/pp_internal.h"

namespace {

// Starts, feeds from and releases one preprocessing unit, whose state lives in the shared pp. Both
// start functions release the previous unit, reset the macro table and push the main file as the
// first entry of pp.files. After that pp_next_token pulls expanded tokens until it returns false.
// Include directories must be added after the start, because starting clears them.
include_hook_fn include_hook = nullptr;
file_opener_fn file_opener = nullptr;

// Release comes before the macro table reset because it still writes through the macro pointers of
// pending contexts.
void reset_unit_state(int features) {
  pp_release_unit();
  pp.features = features;
  pp.include_hook = include_hook;
  pp.file_opener = file_opener;
  macro_table_reset();
}

void enter_main_file(std::unique_ptr<lexer_file> f, const char *name) {
  f->name = name ? name : "";
  f->real_path = f->name;
  pp.files.push_back(std::move(f));
  diag_pos.input_ended = false;
  sync_diag_position();
}

// The source only points at pp's contexts and lookahead, so a half-finished expansion carries over
// from one pp_next_token call to the next.
token_source file_source() {
  token_source s;
  s.contexts = &pp.contexts;
  s.lookahead = &pp.lookahead;
  return s;
}

}  // namespace

void pp_start_unit(FILE *in, const char *name, int features) {
  reset_unit_state(features);
  auto f = std::make_unique<lexer_file>();
  lexer_open_file(*f, in);
  enter_main_file(std::move(f), name);
}

void pp_start_unit_text(const char *text, size_t length, const char *name, int features) {
  reset_unit_state(features);
  auto f = std::make_unique<lexer_file>();
  lexer_open_text(*f, std::string(text, length));
  enter_main_file(std::move(f), name);
}

void add_include_dir(const char *path) { pp.include_dirs.emplace_back(path); }

void pp_set_include_hook(include_hook_fn hook) {
  include_hook = hook;
  pp.include_hook = hook;
}

void pp_set_file_opener(file_opener_fn opener) {
  file_opener = opener;
  pp.file_opener = opener;
}

bool pp_next_token(Token &t) {
  if (pp.files.empty()) return false;
  token_source s = file_source();
  bool got = expanded_token(s, t);
  // The parser's messages echo the line the preprocessor stands on.
  if (!pp.files.empty()) {
    diag_pos.pp_line = current_file().line_copy;
    diag_pos.pp_line_length = current_file().line_copy_length;
  }
  if (!got) return false;
  t.kind = front_end_kind(t.kind);
  return true;
}

const char *pp_current_file() {
  if (pp.files.empty()) return "";
  return file_name_of(current_file());
}

void pp_release_unit() {
  // Messages after the unit (cross-module work) still echo its last line.
  static char last_line[LINE_COPY_SIZE];
  if (!pp.files.empty()) {
    const lexer_file &f = current_file();
    // files.clear() below destroys the lexer_file, so its line is first copied to static storage
    // that diag_pos can keep pointing at.
    memcpy(last_line, f.line_copy, f.line_copy_length);
    diag_pos.pp_line = last_line;
    diag_pos.pp_line_length = f.line_copy_length;
  }
  // The main file belongs to the driver; included files are ours.
  for (size_t i = 1; i < pp.files.size(); i++)
    if (pp.files[i]->in) fclose(pp.files[i]->in);
  // A unit released in the middle of an expansion would otherwise leave that macro disabled.
  for (expansion_context &c : pp.contexts)
    if (c.m) c.m->disabled = false;
  pp.files.clear();
  pp.frames.clear();
  pp.include_dirs.clear();
  pp.contexts.clear();
  pp.lookahead.clear();
  pp.ended = false;
  reset_directive_state();
  include_caches_reset();
  // The old pointer led into pp.frames, which has just been emptied.
  diag_pos.includes = nullptr;
  diag_pos.include_count = 0;
}
