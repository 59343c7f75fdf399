// Token helpers of the declaration parser: tests of the current token,
// expected punctuation, string literals of attributes, and recovery skips.
#include <cstring>

#include "frontend/declaration.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "supp/types.h"

namespace decl_detail {

// Small tests and steps over the shared current token, with which the declaration parser asks what
// comes next, consumes it and recovers after an error. The tests skip white space first and are
// false at the end of input, so callers need no check of their own. The two skip routines count
// brackets and finish through one common step that moves past the closing token.
bool at_kind(int kind) {
  skip_white();
  return !end_of_input && front_end_kind(current_token.kind) == kind;
}

bool at_name(const char *name) {
  skip_white();
  return !end_of_input && current_token.kind == tok_name && current_token.text == name;
}

bool at_identifier() {
  skip_white();
  return !end_of_input && current_token.kind == tok_name;
}

void advance() {
  next_token();
  skip_white();
}

bool accept(int kind) {
  if (!at_kind(kind)) return false;
  advance();
  return true;
}

// On a mismatch the message is reported and the current token stays, so parsing goes on from it.
void expect(int kind, int message) {
  if (!accept(kind)) error(message);
}

namespace {

// The -1 for other characters is what ends the digit loop of a \x escape.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one escape sequence starting after the backslash at s[i]; returns
// the character and advances i past the sequence.
char decode_escape(const std::string &s, size_t &i) {
  char c = s[i++];
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    case 'x': {
      // All following hex digits are taken, with the value cut to eight bits at each step: \x141
      // gives 0x1, 0x14, then 0x41.
      int v = 0;
      while (i < s.size() && hex_digit(s[i]) >= 0) v = (v * 16 + hex_digit(s[i++])) & 0xff;
      return static_cast<char>(v);
    }
    default:
      if (c >= '0' && c <= '7') {
        int v = c - '0';
        // At most three octal digits belong to the escape: \1234 yields 83 (octal 123) and leaves
        // the 4 as an ordinary character.
        for (int n = 1; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n) v = v * 8 + (s[i++] - '0');
        return static_cast<char>(v & 0xff);
      }
      return c;  // \\ \" \' \? and unknown escapes stand for themselves
  }
}

}  // namespace

std::string string_literal_text() {
  const std::string &raw = current_token.text;
  // Starting at the first quote passes over any prefix; a token without a quote gives an empty
  // result.
  size_t i = raw.find('"');
  std::string out;
  if (i == std::string::npos) return out;
  for (++i; i < raw.size() && raw[i] != '"';) {
    if (raw[i] == '\\' && i + 1 < raw.size()) {
      ++i;
      out += decode_escape(raw, i);
    } else {
      out += raw[i++];
    }
  }
  return out;
}

void end_declaration_at(bool external) {
  // Set before advancing, so that it already holds while the following token is read.
  if (external) diag.outside_declaration = true;
  advance();
}

void skip_declaration_rest(bool external) {
  int depth = 0;
  while (!end_of_input) {
    skip_white();
    if (end_of_input) break;
    int k = front_end_kind(current_token.kind);
    if (k == tok_lparen || k == tok_lbracket || k == tok_lbrace) {
      ++depth;
    } else if (k == tok_rparen || k == tok_rbracket || k == tok_rbrace) {
      // A stray closing parenthesis or bracket at depth 0 is passed over without making the depth
      // negative.
      if (depth == 0) {
        // A `}` that closes an outer construct stays for its owner.
        if (k == tok_rbrace) return;
      } else {
        --depth;
      }
    } else if (k == tok_semicolon && depth == 0) {
      end_declaration_at(external);
      return;
    }
    next_token();
  }
}

void skip_braces(bool external) {
  int depth = 0;
  while (!end_of_input) {
    skip_white();
    if (end_of_input) break;
    int k = front_end_kind(current_token.kind);
    if (k == tok_lbrace) ++depth;
    // Semicolons inside the braces do not end the skip; for { a; { b; } } the depth runs 1, 2, 1,
    // 0 and the last brace ends it.
    if (k == tok_rbrace && --depth <= 0) {
      end_declaration_at(external);
      return;
    }
    next_token();
  }
}

type_desc *new_type(int flags, type_desc *next) {
  type_desc *t = new_typ();
  t->flags = flags;
  t->next = next;
  return t;
}

}  // namespace decl_detail
