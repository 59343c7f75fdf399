// Token tests of the expression parser and the guard against nesting deeper
// than the recursive levels can take.
#include <cstring>

#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "main/messages.h"

namespace parse_expr_detail {
namespace {

// Guarded levels: every parenthesis enters three (assignment, cast, unary),
// every unary operator two.  The limit allows 1500 nested parentheses, about
// half of what the default stack holds with the sanitizers of either host
// compiler (clang's frames are the larger), and keeps the trees shallow
// enough for the recursive stages after the parser.
constexpr int MAX_EXPRESSION_NESTING = 4500;
constexpr int GUARDED_LEVELS_PER_PARENTHESIS = 3;

int expression_nesting = 0;

}  // namespace

bool at(int kind) {
  skip_white();
  return !end_of_input && current_token.kind == kind;
}


void advance() {
  next_token();
  skip_white();
}

void expect(int kind, int message) {
  if (at(kind))
    advance();
  else
    error(message);
}

bool starts_expression() {
  static const int starters[] = {tok_number, tok_name,  tok_string, tok_char,      tok_lparen,
                                 tok_minus,  tok_plus,  tok_not,    tok_tilde,     tok_and,
                                 tok_star,   tok_plus_plus, tok_minus_minus};
  for (int kind : starters)
    if (at(kind)) return true;
  return false;
}

NestingGuard::NestingGuard() {
  if (++expression_nesting > MAX_EXPRESSION_NESTING) {
    int depth = expression_nesting / GUARDED_LEVELS_PER_PARENTHESIS;
    expression_nesting = 0;  // the fatal message ends the run; leave a clean state behind
    error(MSG_EXPRESSION_TOO_DEEP, depth);
  }
}

NestingGuard::~NestingGuard() {
  if (expression_nesting > 0) --expression_nesting;
}

}  // namespace parse_expr_detail
