// Helpers of the preprocessor unit tests: run text through the lexer or the
// whole preprocessor and capture what comes out.
#pragma once
#include <string>
#include <vector>

#include "main/diag.h"
#include "preprocessor/pp_internal.h"

constexpr int C99_FEATURES = 0x5900F | 0x2100;
constexpr int C89_FEATURES = 0x5900F;

// Lexer tokens of `text` (white space and newlines included) as "kind:text".
inline std::vector<std::string> lex_all(const std::string &text, int features = C99_FEATURES) {
  pp.features = features;
  lexer_file f;
  lexer_open_text(f, text);
  std::vector<std::string> out;
  Token t;
  while (lex_next(f, t) == 0) out.push_back(std::to_string(t.kind) + ":" + t.text);
  return out;
}

// Front-end tokens of a unit, joined by single blanks.
inline std::string preprocess(const std::string &text, int features = C99_FEATURES) {
  diag_reset();
  diag.max_errors = 0;
  pp_init_globals();
  pp_start_unit_text(text.data(), text.size(), "t.c", features);
  std::string out;
  Token t;
  while (pp_next_token(t)) {
    if (!out.empty()) out += ' ';
    out += token_text(t);
  }
  pp_release_unit();
  return out;
}
