// The expression parser: recursive descent over the C precedence levels,
// building untyped expression trees (ExprNode, frontend/expr_node.h) with
// constants, strings, sizeof and its relatives, casts and compound literals
// already converted.  The typing stage types, checks and folds the trees.
#pragma once

struct ExprNode;
struct ArgEntry;
struct type_desc;

// A full expression, comma operator included; nullptr for an empty one.
// Every routine skips white space and pragmas first and leaves the first
// token after the construct current.
ExprNode *expression();

// One assignment expression (arguments, initializers).
ExprNode *assignment_expression();

// One conditional expression (constant expressions: array sizes, bit-field
// widths, enumerators, case labels).
ExprNode *conditional_expression();

// Releases a tree after its statement or declaration has used it.  When an
// error has been reported since the previous call, the tree is kept instead
// (error handling may have left it half-typed, with shared or dangling
// operands) and stays reachable until the end of the run.
void free_expression(ExprNode *tree);

// Releases a tree unconditionally (free_tree of frontend/expr_node.h): for
// trees known to be intact.
void free_expression_tree(ExprNode *tree);

// ---- shared by the parser's files (not for other modules) -------------------------
#include <cstdint>
#include <string>
#include <vector>

#include "supp/const.h"
#include "supp/types.h"

namespace parse_expr_detail {

// A numeric constant converted to its type: the type word and the value in
// the target representation of that type.
struct NumericConstant {
  int typf;
  const_record value;
};
// Converts the text of a number token, reporting its messages.
NumericConstant numeric_constant(const std::string &text);

// Type word of wchar_t, the element of wide literals: unsigned short.
constexpr int WCHAR_TYPE = T_SHORT | Q_UNSIGNED;

// Whether a character constant or string literal token has the `L` prefix.
bool is_wide_literal(const std::string &text);

// One character of a literal as written: a byte (a wchar_t in a wide
// literal) from a source character or an octal or hexadecimal escape, or a
// character of ISO 10646 from a universal character name.
struct LiteralChar {
  uint32_t value;
  bool universal;
};

// Appends the characters of one character constant or string literal token
// (prefix `L` and quotes included in `text`), escapes resolved, to `out`.
// Reports a missing closing quote and faulty escapes.
void decode_literal(const std::string &text, bool wide, std::vector<LiteralChar> &out);

// The elements of a string, mapped to the target character set: a narrow
// string holds a universal character beyond ASCII in UTF-8 (the multibyte
// form of the execution character set), a wide one as one wchar_t.  The
// characters of narrow literals in a wide string become wchar_t values.
void string_characters(const std::vector<LiteralChar> &chars, bool wide, std::vector<uint32_t> &out);

// Value of a character constant's characters (first character in the lowest
// byte, or the lowest wchar_t when `wide`), with the multiple-characters
// warning.  A universal character beyond ASCII in a narrow constant gives its
// low byte with a warning.
int64_t character_value(const std::vector<LiteralChar> &chars, bool wide);

// ---- tokens (every test skips white space and pragmas first) ----
bool at(int kind);                // false at the end of input
void advance();                   // next token, then skip white space
void expect(int kind, int message);  // consumes the token or reports `message`
// Whether the current token can begin an expression.
bool starts_expression();

// `_Generic ( ... )` at the current token: the selected association's
// expression, untyped (parse_expr_generic.cpp).
ExprNode *generic_selection();

// ---- node construction (all fields zero except those given) ----
ExprNode *make_node(int kind, ExprNode *left, ExprNode *right);
ExprNode *make_constant(int typf, const const_record &value);
ExprNode *make_int_node(int typf, int64_t value);
ExprNode *make_name_node(int kind, const char *name);  // identifier (46) or member (49)
ExprNode *make_string_node(const std::vector<uint32_t> &chars, bool wide);  // array of char or wchar_t
ExprNode *make_typed_node(int kind, type_desc *type, ExprNode *left);  // cast, compound literal
// Appends an argument to a call; `tail` is the caller's cursor (start: nullptr).
void append_argument(ExprNode *call, ArgEntry *&tail, ExprNode *argument);

// ---- levels reached from several files ----
ExprNode *comma_expression();  // a full expression that must not be empty
// After `(` when no type name follows: the expression and its `)`.
ExprNode *parenthesized_expression();
ExprNode *cast_expression();
ExprNode *unary_expression();
// Postfix operators after an already parsed primary.
ExprNode *postfix_rest(ExprNode *primary);
ExprNode *primary_expression();
// sizeof, __typeof, __alignof, __offsetof at their keyword; nullptr if the
// current token is none of them.
ExprNode *sizeof_family();
// After `(` when a type name follows: a cast or a compound literal.
ExprNode *cast_or_compound_literal();

// Nesting guard of the recursive levels: deeper nesting than the parser's
// stack allows ends the run with a clear message instead of a crash.
struct NestingGuard {
  NestingGuard();
  ~NestingGuard();
  NestingGuard(const NestingGuard &) = delete;
  NestingGuard &operator=(const NestingGuard &) = delete;
};

}  // namespace parse_expr_detail

// The characters of an identifier as a narrow string literal holds them
// (__func__): its universal character names in UTF-8, bytes beyond ASCII
// unmapped, the others in the target character set.
std::vector<uint32_t> identifier_characters(const char *name);
