// Static assertions: `_Static_assert ( constant-expression , string-literal ) ;`
// at file scope, in blocks and among structure members.  The keyword is
// reserved in every language mode, so it is accepted in all of them.
#include <string>

#include "frontend/declaration.h"
#include "frontend/token_stream.h"
#include "main/diag.h"

using namespace decl_detail;

namespace {

enum : int {
  MSG_INVALID_CONSTANT = 18, MSG_SEMICOLON_EXPECTED = 54, MSG_RPAREN_EXPECTED = 59,
  MSG_LPAREN_EXPECTED = 151, MSG_STRING_EXPECTED = 229,
};

// A failed assertion stops the unit like an `#error` directive at the
// assertion's line, showing the assertion's text.
void report_failed_assertion(int line, const std::string &text) {
  std::string directive = "#error static assertion failed";
  if (!text.empty()) directive += ": \"" + text + "\"";
  pp_error(line, directive.c_str());  // a text of its own: reported as 292 with it
}

}  // namespace

namespace decl_detail {

bool at_static_assertion() { return at_name("_Static_assert"); }

void static_assertion(bool external) {
  int line = diag_pos.token_line;
  advance();  // `_Static_assert`
  expect(tok_lparen, MSG_LPAREN_EXPECTED);
  int64_t value = 0;
  bool constant = integer_constant_expression(&value, nullptr);
  if (!constant) error(MSG_INVALID_CONSTANT);
  // The text may be left out, as in later revisions of the language.
  std::string text;
  if (accept(tok_comma)) {
    if (!at_kind(tok_string)) error(MSG_STRING_EXPECTED);
    for (; at_kind(tok_string); advance()) text += string_literal_text();
  }
  if (!accept(tok_rparen)) {
    error(MSG_RPAREN_EXPECTED);
    skip_declaration_rest(external);
    return;
  }
  if (constant && value == 0) report_failed_assertion(line, text);
  if (at_kind(tok_semicolon)) end_declaration_at(external);
  else error(MSG_SEMICOLON_EXPECTED);  // and go on as if it had been there
}

}  // namespace decl_detail
