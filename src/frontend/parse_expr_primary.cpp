// Primary expressions: numbers, character constants, (concatenated) string
// literals, parenthesized expressions and identifiers.
#include <cctype>
#include <cstring>

#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace parse_expr_detail {
namespace {

constexpr int MSG_IDENTIFIER_EXPECTED = 76;
constexpr char MASK_VARIANT_PREFIX[] = "__maskm_";

ExprNode *number() {
  NumericConstant nc = numeric_constant(current_token.text);
  advance();
  return make_constant(nc.typf, nc.value);
}

// A wide character constant has the type wchar_t, a narrow one int.
ExprNode *character_constant() {
  bool wide = is_wide_literal(current_token.text);
  std::vector<LiteralChar> chars;
  decode_literal(current_token.text, wide, chars);
  advance();
  return make_int_node(Q_CONST | (wide ? WCHAR_TYPE : T_INT), character_value(chars, wide));
}

// Adjacent string literals form one string, a wide one if any of them is.
// Each literal is decoded as it comes (its messages at its own place): the
// bytes of a narrow one become wide characters of the same value, its
// universal characters whole wide characters.
ExprNode *string_literal() {
  std::vector<LiteralChar> chars;
  bool wide = false;
  while (at(tok_string)) {
    bool this_wide = is_wide_literal(current_token.text);
    decode_literal(current_token.text, this_wide, chars);
    wide = wide || this_wide;
    advance();
  }
  std::vector<uint32_t> elements;
  string_characters(chars, wide, elements);
  return make_string_node(elements, wide);
}

// `__maskm_N_name` names variant N of `name`: "name.N".  Other names stay.
std::string mask_variant_name(const char *name) {
  size_t prefix = sizeof MASK_VARIANT_PREFIX - 1;
  if (strncmp(name, MASK_VARIANT_PREFIX, prefix) != 0) return name;
  const char *digits = name + prefix;
  const char *p = digits;
  while (isdigit(static_cast<unsigned char>(*p))) ++p;
  if (p == digits || *p != '_' || !p[1]) return name;
  return std::string(p + 1) + "." + std::string(digits, p);
}

ExprNode *identifier() {
  // An own buffer: a declarator around this expression may hold its name in
  // the shared identifier buffer.
  char buffer[IDENTIFIER_BUFFER_SIZE];
  copy_identifier(buffer, true);  // a keyword is reported and still used
  std::string name = mask_variant_name(buffer);
  advance();
  return make_name_node(IC_IDENTIFIER, name.c_str());
}

}  // namespace

ExprNode *primary_expression() {
  if (at(tok_number)) return number();
  if (at(tok_char)) return character_constant();
  if (at(tok_string)) return string_literal();
  if (at(tok_name) && current_token.text == "_Generic") return generic_selection();
  if (at(tok_name)) return identifier();
  if (at(tok_lparen)) {
    advance();
    return parenthesized_expression();
  }
  // Go on as if an operand had been there; the token stays for the caller.
  error(MSG_IDENTIFIER_EXPECTED);
  return make_int_node(T_INT, 0);
}

}  // namespace parse_expr_detail
