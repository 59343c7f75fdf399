// The spelling table of the token kinds.
#include "preprocessor/preprocessor.h"

namespace {

// Gives token kinds their printable text and maps digraph kinds to the ordinary ones. The table is
// indexed directly by kind, so its order must follow the numbers 0 to 66 of token_kind; an entry
// inserted out of step shifts the spellings after it.
const char *const spellings[TOKEN_KIND_LIMIT] = {
    " ",       "\n",     " ",      "0000",   "name",           "bunch",        "pragma",
    "context", "\"dummy string\"", "'dummy char'", "/", "/=", "-", "--", "-=", "->", "+", "++",
    "+=",      "<",      "<=",     "<<",     "<<=",            ">",            ">=",
    ">>",      ">>=",    "=",      "==",     "~",              "!=",           "&",
    "&&",      "&=",     "|",      "||",     "|=",             "%",            "%=",
    "*",       "*=",     "^",      "^=",     "!",              "~=",           "{",
    "}",       "[",      "]",      "(",      ")",              ",",            "?",
    ";",       ":",      ".",      "...",    "#",              "##",           " ",
    "ouch",    "<:",     ":>",     "<%",     "%>",             "%:",           "%:%:",
};

}  // namespace

// A kind outside the table, such as tok_macro_arg, yields an empty string, so callers never get a
// null pointer.
const char *kind_spelling(int kind) {
  if (kind >= 0 && kind < TOKEN_KIND_LIMIT) return spellings[kind];
  if (kind == tok_unary_plus) return "+";
  if (kind == tok_unary_minus) return "-";
  return "";
}

// For kinds 3 to 9 the pointer reaches into t and dies with it or with a change of its text.
const char *token_text(const Token &t) {
  if (kind_has_text(t.kind)) return t.text.c_str();
  return kind_spelling(t.kind);
}

int front_end_kind(int kind) {
  switch (kind) {
    case tok_dig_lbracket: return tok_lbracket;
    case tok_dig_rbracket: return tok_rbracket;
    case tok_dig_lbrace: return tok_lbrace;
    case tok_dig_rbrace: return tok_rbrace;
    case tok_dig_sharp: return tok_sharp;
    case tok_dig_dsharp: return tok_dsharp;
    default: return kind;
  }
}
