// The parser's token stream.
#include "frontend/token_stream.h"

#include <cstring>

#include "frontend/keywords.h"
#include "frontend/token_output.h"
#include "main/diag.h"
#include "main/misra.h"
#include "main/driver.h"
#include "main/settings.h"

// Feeds the parser one token at a time, from the preprocessor or from a replayed token object. A
// fetched token goes to the open by-product outputs first and then becomes current_token, with the
// position globals and diag_pos brought up to date. token_stream_start_unit() has to run before
// the first next_token() of a unit, because it selects the source and the outputs. A pushed-back
// token skips the fetch, so it is not written a second time.
Token current_token;
int64_t current_token_line = 0;
const char *current_token_file = nullptr;
bool end_of_input = false;
char identifier_buffer[IDENTIFIER_BUFFER_SIZE];

namespace {

struct stream_state {
  FILE *replay = nullptr;
  const char *replay_name = nullptr;
  FILE *e_file = nullptr;
  FILE *wpo_out = nullptr;
  // Push-back: the token that was current before push_back().
  Token pushed;
  bool have_pushed = false;
  pragma_handler_fn pragma_handler = nullptr;
};
stream_state ts;

bool fetch(Token &t) {
  if (ts.replay) {
    if (!token_object_read(ts.replay, t)) return false;
    t.file = ts.replay_name;
    return true;
  }
  if (!pp_next_token(t)) return false;
  if (kind_has_text(t.kind) && t.text.empty()) ierror(0);
  return true;
}

bool is_white(int kind) {
  return kind == tok_space || kind == tok_newline || kind == tok_comment || kind == tok_no_space || kind == tok_pragma;
}

void note_current(const Token &t) {
  current_token_line = t.line;
  if (misra.checking && !is_white(t.kind)) misra.token_seen = true;
  // Names are compared by text, so the pointer changes only when the file name does. A token
  // without a file keeps the previous name.
  if (t.file && (!current_token_file || strcmp(current_token_file, t.file) != 0)) current_token_file = t.file;
  diag_pos.have_token = true;
  diag_pos.token_line = static_cast<int>(t.line);
  diag_pos.token_file = current_token_file;
}

}  // namespace

void token_stream_start_unit(FILE *replay, const char *replay_name, FILE *e_file, FILE *wpo_out) {
  ts.replay = replay;
  ts.replay_name = replay_name;
  ts.e_file = e_file;
  ts.wpo_out = wpo_out;
  ts.have_pushed = false;
  current_token = Token{};
  end_of_input = false;
  diag_pos.replaying_tokens = replay != nullptr;
  diag_pos.have_token = false;
  e_file_reset();
  set_keyword_mode(c99_mode, false);
}

void set_pragma_handler(pragma_handler_fn handler) { ts.pragma_handler = handler; }

void next_token() {
  if (ts.have_pushed) {
    ts.have_pushed = false;
    current_token = std::move(ts.pushed);
    note_current(current_token);
    return;
  }
  if (end_of_input) {
    if (!diag.outside_declaration) raus();
    return;
  }
  Token t;
  if (!fetch(t)) {
    // The fetch filled a local token, so current_token still holds the last real token here.
    // Callers have to test end_of_input, not the token.
    end_of_input = true;
    diag_pos.input_ended = true;
    if (ts.e_file) e_file_flush(ts.e_file);
    if (!diag.outside_declaration) raus();
    return;
  }
  // Both outputs need the text, so they are written before the move below empties t.
  if (ts.wpo_out) token_object_write(ts.wpo_out, t);
  if (ts.e_file) e_file_write(ts.e_file, t);
  current_token = std::move(t);
  note_current(current_token);
  if (debug_mask & 2) printf("current token (type %d): %s\n", current_token.kind, token_text(current_token));
}

void skip_white() {
  while (!end_of_input && is_white(current_token.kind)) {
    // The text belongs to current_token and is valid only until the next token replaces it.
    if (current_token.kind == tok_pragma && ts.pragma_handler) ts.pragma_handler(current_token.text.c_str());
    next_token();
  }
}

void save_token(Token &copy) { copy = current_token; }

void push_back(const Token &copy) {
  if (ts.have_pushed) ierror(0);
  // The current token is moved away before `copy` is read, so `copy` must not refer to
  // current_token itself.
  ts.pushed = std::move(current_token);
  ts.have_pushed = true;
  current_token = copy;
  note_current(current_token);
}

void copy_identifier(char *buffer, bool check) {
  const std::string &name = current_token.text;
  size_t n = name.size();
  if (n > static_cast<size_t>(SIGNIFICANT_IDENTIFIER_LENGTH)) {
    error(206, SIGNIFICANT_IDENTIFIER_LENGTH);
    // A name of 600 characters is cut to 511, which leaves buffer[511] for the zero byte. The
    // keyword check below sees the cut name.
    n = SIGNIFICANT_IDENTIFIER_LENGTH;
  }
  memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  if (check && is_keyword(buffer)) error(216, buffer);
}

void token_stream_start_driver_unit() {
  token_stream_start_unit(unit.token_object ? unit.in : nullptr, unit.name, unit.e_file, wpo_mode ? drv.out : nullptr);
}

void drain_unit_tokens() {
  token_stream_start_driver_unit();
  for (next_token(); !end_of_input; next_token()) {
  }
}
