// Translation phases 1 to 3: characters (CR folding, trigraphs, line
// splicing, the line copy) and preprocessing tokens.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "preprocessor/pp_internal.h"

namespace {

// ---- bytes and the line copy --------------------------------------------------

bool refill(lexer_file &f) {
  // A text source has no FILE: its whole text is already in the buffer, so running out of bytes is
  // its end. at_eof is kept once set, which lets every later read report EOF again without another
  // fread.
  if (f.at_eof || !f.in) {
    f.at_eof = true;
    return false;
  }
  f.fill = fread(f.buffer.data(), 1, f.buffer.size(), f.in);
  f.pos = 0;
  if (f.fill == 0) f.at_eof = true;
  return f.fill > 0;
}

// Looks at the next byte without taking it. The cast keeps a byte 0xFF at 255, distinct from the
// negative EOF.
int peek_byte(lexer_file &f) {
  if (f.pos >= f.fill && !refill(f)) return EOF;
  return static_cast<unsigned char>(f.buffer[f.pos]);
}

void note_in_line_copy(lexer_file &f, int c) {
  if (f.line_copy_reset) {
    f.line_copy_length = 0;
    f.line_copy_reset = false;
  }
  if (c == '\n') {
    // The newline only marks the copy as finished. The text stays readable until the next
    // character arrives and clears it, so a message issued right after the newline still has its
    // line.
    f.line_copy_reset = true;
    return;
  }
  if (f.line_copy_length < LINE_COPY_SIZE - 1) f.line_copy[f.line_copy_length++] = static_cast<char>(c);
}

// One character with CR and CR LF folded into a newline.
int folded_char(lexer_file &f) {
  // Characters pushed back here were folded and copied on their first reading, so they skip both
  // steps; a second pass would put them into the line copy twice.
  if (f.raw_back_count) return f.raw_back[--f.raw_back_count];
  int c = peek_byte(f);
  if (c == EOF) return EOF;
  f.pos++;
  if (c == '\r') {
    c = '\n';
    // peek_byte refills when needed, so a CR LF pair split across two buffer loads still gives one
    // newline. A CR without LF gives one as well.
    if (peek_byte(f) == '\n') f.pos++;
  }
  note_in_line_copy(f, c);
  return c;
}

void unfold_char(lexer_file &f, int c) {
  // EOF needs no slot, since the next read finds the end again. The slots form a stack: what must
  // be read first is pushed last.
  if (c != EOF) f.raw_back[f.raw_back_count++] = c;
}

int trigraph_replacement(int c) {
  switch (c) {
    case '=': return '#';
    case '(': return '[';
    case '/': return '\\';
    case ')': return ']';
    case '\'': return '^';
    case '<': return '{';
    case '!': return '|';
    case '>': return '}';
    case '-': return '~';
    default: return 0;
  }
}

int trigraph_char(lexer_file &f) {
  int c = folded_char(f);
  if (c != '?' || !feature(PPF_TRIGRAPHS)) return c;
  int c2 = folded_char(f);
  if (c2 != '?') {
    unfold_char(f, c2);
    return c;
  }
  int c3 = folded_char(f);
  int replaced = c3 == EOF ? 0 : trigraph_replacement(c3);
  if (replaced) {
    if (feature(PPF_TRIGRAPH_WARNINGS)) pp_warn(f.line, "trigraph ??%c encountered", c3);
    return replaced;
  }
  // Third character first, so that the stack returns them in source order.
  unfold_char(f, c3);
  unfold_char(f, c2);
  return c;
}

// The range test comes before isalnum because EOF and bytes from 128 up must not depend on the
// locale; they are not identifier characters.
bool is_ident_char(int c) { return c == '_' || (c >= 0 && c < 128 && isalnum(c)); }
bool is_ident_start(int c) { return c == '_' || (c >= 0 && c < 128 && isalpha(c)); }
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

void lexer_open_file(lexer_file &f, FILE *in) {
  f.in = in;
  f.buffer.assign(READ_BUFFER_SIZE, 0);
  // Equal positions force a refill on the first read. The other fields, such as line and at_eof,
  // are not reset, so `f` should be a fresh record.
  f.fill = f.pos = 0;
}

void lexer_open_text(lexer_file &f, std::string text) {
  f.in = nullptr;
  f.memory = std::move(text);
  f.buffer.assign(f.memory.begin(), f.memory.end());
  f.fill = f.buffer.size();
  f.pos = 0;
}

// Delivers characters after trigraphs and splices, and keeps f.line in step: a newline delivered
// adds one, unget_char takes it off again, and a splice adds one although the caller sees no
// newline.
int next_char(lexer_file &f) {
  if (f.char_back_count) {
    int c = f.char_back[--f.char_back_count];
    if (c == '\n') f.line++;
    return c;
  }
  for (;;) {
    int c = trigraph_char(f);
    if (c == '\\') {
      int c2 = trigraph_char(f);
      if (c2 == '\n') {
        f.line++;
        continue;
      }
      // Goes back to the raw level, not to char_back, because it may itself start a splice: of two
      // backslashes before a newline, the first is delivered and the second joins the lines on the
      // next call.
      unfold_char(f, c2);
    }
    if (c == '\n') f.line++;
    return c;
  }
}

void unget_char(lexer_file &f, int c) {
  if (c == EOF) return;
  if (c == '\n') f.line--;
  f.char_back[f.char_back_count++] = c;
}

namespace {

// ---- tokens -------------------------------------------------------------------

// Ends the file after an error inside a token.
int fatal_to_file(lexer_file &f, int64_t line, const char *text) {
  pp_err(line, text);
  // From here on lex_next answers 1 and skip_to_line_end does nothing, so a broken token causes
  // one message and not a series of them. The result 2 is what the callers pass up from lex_next.
  f.dead = true;
  return 2;
}

int lex_comment(lexer_file &f, Token &t) {
  int prev = 0;
  for (;;) {
    int c = next_char(f);
    if (c == EOF) return fatal_to_file(f, t.line, "truncated comment");
    if (prev == '*' && c == '/') break;
    prev = c;
  }
  t.kind = tok_comment;
  return 0;
}

int lex_line_comment(lexer_file &f, Token &t) {
  for (;;) {
    int c = next_char(f);
    if (c == '\n') {
      // The newline goes back so that it becomes a token of its own; read_line_tokens ends its
      // line on it.
      unget_char(f, c);
      break;
    }
    if (c == EOF) {
      pp_warn(t.line, "unterminated // comment");
      break;
    }
  }
  t.kind = tok_comment;
  return 0;
}

int hex_value(int c) { return isdigit(c) ? c - '0' : tolower(c) - 'a' + 10; }

// A universal character name may designate neither a basic character
// (other than $, @ and `), nor a surrogate, nor anything beyond ISO 10646.
bool valid_universal_character(uint32_t c) {
  if (c < 0xa0) return c == 0x24 || c == 0x40 || c == 0x60;
  return (c < 0xd800 || c > 0xdfff) && c <= 0x10ffff;
}

// The one spelling of a universal character name in identifiers, so that
// \u00E9, \u00e9 and \U000000e9 name the same identifier: lower-case digits,
// \u with four of them up to U+FFFF, \U with eight beyond.
std::string universal_spelling(uint32_t c) {
  // The longest spelling, \U and eight digits, takes 11 bytes with its terminator.
  char buffer[16];
  if (c > 0xffff) snprintf(buffer, sizeof buffer, "\\U%08x", c);
  else snprintf(buffer, sizeof buffer, "\\u%04x", c);
  return buffer;
}

// Reads a universal character name after "\" (the letter and its digits)
// into `value`; `text` gets what was read.  False when it is malformed.
bool read_ucn(lexer_file &f, std::string &text, uint32_t &value) {
  // Callers have checked with ucn_follows that a 'u' or 'U' is next, so this is not EOF.
  int u = next_char(f);
  text += static_cast<char>(u);
  int digits = u == 'u' ? 4 : 8;
  value = 0;
  for (int i = 0; i < digits; i++) {
    int c = next_char(f);
    if (c == EOF || !isxdigit(c)) {
      unget_char(f, c);
      return false;
    }
    text += static_cast<char>(c);
    // Eight digits of four bits fill the 32 bits exactly, so no digit is shifted out.
    value = value << 4 | static_cast<uint32_t>(hex_value(c));
  }
  return true;
}

// Is the next character 'u' or 'U' after a backslash just read?
bool ucn_follows(lexer_file &f) {
  int c = next_char(f);
  unget_char(f, c);
  return c == 'u' || c == 'U';
}

// `first` is an identifier start or a backslash already known to begin a universal character name.
// Both messages wait for the end of the name, so each appears at most once and the warning shows
// the whole spelling.
void lex_identifier(lexer_file &f, Token &t, int first) {
  t.kind = tok_name;
  bool malformed = false, invalid = false;
  int c = first;
  for (;;) {
    if (c == '\\') {
      std::string written = "\\";
      uint32_t value;
      if (!read_ucn(f, written, value)) {
        malformed = true;
        t.text += written;
      } else {
        invalid = invalid || !valid_universal_character(value);
        t.text += universal_spelling(value);
      }
    } else {
      t.text += static_cast<char>(c);
    }
    c = next_char(f);
    if (is_ident_char(c)) continue;
    if (c == '\\' && ucn_follows(f)) continue;
    // When `c` is a backslash, ucn_follows has already put back the character behind it, so the
    // stack returns the backslash first.
    unget_char(f, c);
    break;
  }
  if (malformed) pp_warn_standard(t.line, "malformed identifier with UCN: '%s'", t.text.c_str());
  if (invalid) pp_err(t.line, "illegal character in identifier");
}

void lex_number(lexer_file &f, Token &t, int first) {
  t.kind = tok_number;
  t.text += static_cast<char>(first);
  int prev = first;
  for (;;) {
    int c = next_char(f);
    // Preprocessing numbers are wider than valid constants: a sign belongs to the number after e,
    // E, p or P. "1e+5" is one token, and so is "0xe+1", while "1+5" stops before the '+'.
    bool exponent_sign = (c == '+' || c == '-') && (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P');
    if (!(is_ident_char(c) || c == '.' || exponent_sign)) {
      unget_char(f, c);
      return;
    }
    t.text += static_cast<char>(c);
    prev = c;
  }
}

// Reports the universal character names of a complete string literal or
// character constant that designate no valid character (malformed ones are
// the parser's concern).
void check_universal_characters(const Token &t) {
  const std::string &s = t.text;
  for (size_t i = 0; i + 1 < s.size(); i++) {
    if (s[i] != '\\') continue;
    // Stepping over the escaped character keeps a doubled backslash from pairing its second half
    // with a following 'u'.
    char letter = s[++i];
    if (letter != 'u' && letter != 'U') continue;
    size_t digits = letter == 'u' ? 4 : 8;
    uint32_t value = 0;
    size_t n = 0;
    for (; n < digits && i + 1 + n < s.size() && isxdigit(static_cast<unsigned char>(s[i + 1 + n])); n++)
      value = value << 4 | static_cast<uint32_t>(hex_value(s[i + 1 + n]));
    if (n == digits && !valid_universal_character(value)) pp_err(t.line, "invalid escape sequence '\\%c'", letter);
  }
}

int lex_quoted(lexer_file &f, Token &t, int quote) {
  t.kind = quote == '"' ? tok_string : tok_char;
  // Appends, since lex_next may have stored an 'L' already. The text keeps its quotes and escapes
  // as written.
  t.text += static_cast<char>(quote);
  for (;;) {
    int c = next_char(f);
    if (c == EOF) return fatal_to_file(f, t.line, "truncated token");
    if (c == '\n') {
      unget_char(f, c);
      return fatal_to_file(f, t.line, "unfinished string at end of line");
    }
    t.text += static_cast<char>(c);
    if (c == quote) {
      check_universal_characters(t);
      return 0;
    }
    if (c == '\\') {
      // The escaped character is taken together with its backslash, so an escaped quote does not
      // end the token.
      int e = next_char(f);
      if (e == EOF) return fatal_to_file(f, t.line, "truncated token");
      // Possible despite splicing: with two backslashes and two newlines, the second backslash
      // joins the first newline and the other newline arrives here.
      if (e == '\n') {
        unget_char(f, e);
        return fatal_to_file(f, t.line, "unfinished string at end of line");
      }
      t.text += static_cast<char>(e);
    }
  }
}

// Reads one more character when it is `want`.
bool accept(lexer_file &f, int want) {
  int c = next_char(f);
  if (c == want) return true;
  unget_char(f, c);
  return false;
}

// `c` or `c=` (and the doubled forms when `twice` is given).
int operator_kind(lexer_file &f, int single, int with_eq) {
  return accept(f, '=') ? with_eq : single;
}

// Tries longer spellings before shorter ones, with `c` already read. -1 means that `c` starts no
// punctuator and nothing more was consumed.
int lex_punctuator(lexer_file &f, int c) {
  switch (c) {
    case '/': return operator_kind(f, tok_slash, tok_slash_eq);
    case '-':
      if (accept(f, '-')) return tok_minus_minus;
      if (accept(f, '>')) return tok_arrow;
      return operator_kind(f, tok_minus, tok_minus_eq);
    case '+':
      if (accept(f, '+')) return tok_plus_plus;
      return operator_kind(f, tok_plus, tok_plus_eq);
    case '<':
      if (accept(f, '<')) return operator_kind(f, tok_shl, tok_shl_eq);
      if (accept(f, ':')) return tok_dig_lbracket;
      if (accept(f, '%')) return tok_dig_lbrace;
      return operator_kind(f, tok_lt, tok_le);
    case '>':
      if (accept(f, '>')) return operator_kind(f, tok_shr, tok_shr_eq);
      return operator_kind(f, tok_gt, tok_ge);
    case '=': return operator_kind(f, tok_assign, tok_eq);
    case '~': return operator_kind(f, tok_tilde, tok_tilde_eq);
    case '!': return operator_kind(f, tok_not, tok_ne);
    case '&':
      if (accept(f, '&')) return tok_and_and;
      return operator_kind(f, tok_and, tok_and_eq);
    case '|':
      if (accept(f, '|')) return tok_or_or;
      return operator_kind(f, tok_or, tok_or_eq);
    case '%':
      if (accept(f, '>')) return tok_dig_rbrace;
      if (accept(f, ':')) {
        int c2 = next_char(f);
        if (c2 == '%') {
          if (accept(f, ':')) return tok_dig_dsharp;
        }
        // A '%' not followed by ':' begins the next token: "%:%=" gives `%:` and then `%=`.
        unget_char(f, c2);
        return tok_dig_sharp;
      }
      return operator_kind(f, tok_percent, tok_percent_eq);
    case '*': return operator_kind(f, tok_star, tok_star_eq);
    case '^': return operator_kind(f, tok_caret, tok_caret_eq);
    case '{': return tok_lbrace;
    case '}': return tok_rbrace;
    case '[': return tok_lbracket;
    case ']': return tok_rbracket;
    case '(': return tok_lparen;
    case ')': return tok_rparen;
    case ',': return tok_comma;
    case '?': return tok_question;
    case ';': return tok_semicolon;
    case ':':
      if (accept(f, '>')) return tok_dig_rbracket;
      return tok_colon;
    case '#':
      if (accept(f, '#')) return tok_dsharp;
      return tok_sharp;
    case '.': {
      int c2 = next_char(f);
      if (c2 == '.') {
        if (accept(f, '.')) return tok_ellipsis;
      }
      // Two dots are not a token, so the second is read again: "..5" gives a dot and the number
      // ".5".
      unget_char(f, c2);
      return tok_dot;
    }
    default: return -1;
  }
}

}  // namespace

int lex_next(lexer_file &f, Token &t) {
  t.kind = tok_space;
  t.text.clear();
  // Taken before reading, so a token that spans lines, and the newline token itself, carry the
  // line they start on.
  t.line = f.line;
  if (f.dead) return 1;
  int c = next_char(f);
  if (c == EOF) return 1;
  if (is_blank(c)) {
    do c = next_char(f);
    while (is_blank(c));
    unget_char(f, c);
    return 0;
  }
  if (c == '\n') {
    t.kind = tok_newline;
    return 0;
  }
  if (c == '/') {
    if (accept(f, '*')) return lex_comment(f, t);
    // With line comments off, "//" falls through to lex_punctuator and becomes two slashes.
    if (feature(PPF_LINE_COMMENTS) && accept(f, '/')) return lex_line_comment(f, t);
  }
  // Must come before the identifier test, which would otherwise take the 'L' as a name and leave
  // the literal without its prefix.
  if (c == 'L') {
    int q = next_char(f);
    if (q == '"' || q == '\'') {
      t.text.assign(1, 'L');
      return lex_quoted(f, t, q);
    }
    unget_char(f, q);
  }
  if (is_ident_start(c) || (c == '\\' && ucn_follows(f))) {
    lex_identifier(f, t, c);
    return 0;
  }
  if (c >= '0' && c <= '9') {
    lex_number(f, t, c);
    return 0;
  }
  if (c == '.') {
    int d = next_char(f);
    unget_char(f, d);
    if (d >= '0' && d <= '9') {
      lex_number(f, t, c);
      return 0;
    }
  }
  if (c == '"' || c == '\'') return lex_quoted(f, t, c);
  int kind = lex_punctuator(f, c);
  if (kind >= 0) {
    t.kind = kind;
    return 0;
  }
  // Anything else, such as '@' or a single backslash, becomes a one-character token without a
  // message.
  t.kind = tok_bunch;
  t.text = static_cast<char>(c);
  return 0;
}

void skip_to_line_end(lexer_file &f) {
  if (f.dead) return;
  int quote = 0;
  for (;;) {
    int c = next_char(f);
    if (c == EOF) return;
    if (c == '\n') {
      unget_char(f, c);
      return;
    }
    if (quote) {
      if (c == '\\') {
        int e = next_char(f);
        // An open quote ends silently at the newline, where lex_quoted would give up the whole
        // file.
        if (e == '\n' || e == EOF) {
          unget_char(f, e);
          return;
        }
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/') {
      int d = next_char(f);
      if (d == '*') {
        // A comment may cross newlines, so the skip ends at the first newline after it, possibly
        // several lines down.
        int prev = 0;
        for (;;) {
          int e = next_char(f);
          if (e == EOF) return;
          if (prev == '*' && e == '/') break;
          prev = e;
        }
      } else if (d == '/' && feature(PPF_LINE_COMMENTS)) {
        // No character equals -1, so this state lasts until the newline.
        quote = -1;  // the rest of the line is a comment
      } else {
        unget_char(f, d);
      }
    }
  }
}

bool lex_single_token(const std::string &text, Token &t) {
  lexer_file f;
  lexer_open_text(f, text);
  int saved = pp.features;
  // Pasting never sees trigraphs again, and a failed paste has its own
  // message: the lexer stays quiet ("/" "*" would be a truncated comment).
  pp.features &= ~(PPF_TRIGRAPHS | PPF_TRIGRAPH_WARNINGS);
  pp.quiet = true;
  bool ok = false;
  // "++" passes; "+-" fails because a second token follows, and an empty text because there is no
  // first one. `t` is overwritten even on failure.
  if (lex_next(f, t) == 0 && t.kind != tok_space && t.kind != tok_comment && t.kind != tok_newline) {
    Token rest;
    ok = lex_next(f, rest) == 1;
  }
  pp.features = saved;
  pp.quiet = false;
  return ok;
}

bool read_line_tokens(lexer_file &f, token_list &out) {
  Token t;
  bool space = false;
  for (;;) {
    int r = lex_next(f, t);
    if (r == 2) return false;
    if (r == 1 || t.kind == tok_newline) return true;
    if (t.kind == tok_space || t.kind == tok_comment) {
      space = true;
      continue;
    }
    // Set for each token, since `t` is reused and lex_next leaves this field alone. It is how
    // define_directive tells `F(x)` from `F (x)`.
    t.space_before = space;
    space = false;
    out.push_back(t);
  }
}
