// #if and #elif expressions: `defined`, integer and character constants, and
// evaluation in 64-bit signed and unsigned arithmetic.
#include <cctype>
#include <cstring>

#include "preprocessor/pp_internal.h"

namespace {

// Works out whether a #if condition holds. Two entry points serve it: replace_defined turns each
// 'defined' written in the line into 1L or 0L, and eval_if_tokens checks and evaluates the token
// list by recursive descent. Values are raw 64 bits plus an unsigned flag, and the flag decides
// how division, comparison and right shift read them. Errors are reported first and then thrown as
// eval_failed, which eval_if_tokens catches, so its caller sees a false return. Operands that C
// leaves unevaluated are still parsed, with eval false.
struct value {
  uint64_t v = 0;
  bool is_unsigned = false;
};

value signed_value(int64_t v) { return {static_cast<uint64_t>(v), false}; }
int64_t as_signed(value x) { return static_cast<int64_t>(x.v); }
bool truth(value x) { return x.v != 0; }

// Thrown after an error has been reported; ends the evaluation.
struct eval_failed {};

[[noreturn]] void fail(int64_t line, const char *text) {
  pp_err(line, text);
  throw eval_failed{};
}

// ---- constants ---------------------------------------------------------------

bool valid_integer_suffix(const char *s) {
  bool u = false;
  int l = 0;
  for (; *s; s++) {
    if ((*s == 'u' || *s == 'U') && !u) {
      u = true;
    } else if ((*s == 'l' || *s == 'L') && l < 2) {
      if (l == 1 && s[-1] != 'l' && s[-1] != 'L') return false;  // "lul"
      l++;
    } else {
      return false;
    }
  }
  return true;
}

// Reads digits until one does not fit the base and hands the rest to the suffix check. 0x1Fu gives
// 1 * 16 + 15 = 31 with suffix u; 09 stops at the 9 in base 8, and since 9 is no suffix the
// constant is rejected, as is 1.5.
value integer_constant(const std::string &text, int64_t line) {
  const char *p = text.c_str();
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
    if (!isxdigit(static_cast<unsigned char>(*p))) p = nullptr;
  } else if (p[0] == '0') {
    base = 8;
  }
  uint64_t v = 0;
  if (p) {
    for (; *p; p++) {
      int d;
      if (*p >= '0' && *p <= '9') d = *p - '0';
      else if (base == 16 && isxdigit(static_cast<unsigned char>(*p))) d = tolower(*p) - 'a' + 10;
      else break;
      if (d >= base) break;
      v = v * base + d;
    }
  }
  if (!p || !valid_integer_suffix(p)) {
    pp_err(line, "invalid integer constant '%s'", text.c_str());
    throw eval_failed{};
  }
  // A value too big for the signed type becomes unsigned even without a u, for example
  // 9223372036854775808.
  bool u = strchr(p, 'u') || strchr(p, 'U') || v > static_cast<uint64_t>(INT64_MAX);
  return {v, u};
}

// Expects p just behind the backslash and leaves it behind the escape. Octal escapes take up to
// three digits: \101 goes 1, 8, 65.
int escape_value(const char *&p, int64_t line) {
  char c = *p++;
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'v': return '\v';
    case 'b': return '\b';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'a': return '\a';
    case '\\': case '\'': case '"': case '?': return c;
    case 'x': case 'u': case 'U': {
      // \x takes every hexadecimal digit, a universal character name its
      // four or eight.
      int v = 0;
      // For \x the count starts at -1 and only falls, so it never reaches 0 and the loop ends at
      // the first character that is no hexadecimal digit.
      int digits = c == 'u' ? 4 : c == 'U' ? 8 : -1;
      for (; digits != 0 && isxdigit(static_cast<unsigned char>(*p)); digits--) {
        v = v * 16 + (isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : tolower(*p) - 'a' + 10);
        p++;
      }
      return v;
    }
    default:
      if (c >= '0' && c <= '7') {
        int v = c - '0';
        for (int i = 0; i < 2 && *p >= '0' && *p <= '7'; i++) v = v * 8 + (*p++ - '0');
        return v;
      }
      pp_err(line, "invalid escape sequence '\\%c'", c);
      throw eval_failed{};
  }
}

value char_constant(const std::string &text, int64_t line) {
  bool wide = text[0] == 'L';
  const char *p = text.c_str() + (wide ? 2 : 1);
  const char *end = text.c_str() + text.size() - 1;  // the closing quote
  if (p >= end) fail(line, "empty character constant");
  int64_t v = 0;
  int count = 0;
  while (p < end) {
    int c = static_cast<unsigned char>(*p++);
    if (c == '\\') c = escape_value(p, line);
    // The first narrow character is sign-extended, so '\377' is -1, while a wide one keeps its
    // full value. Further characters shift in from the right: 'ab' is 97 * 256 + 98 = 24930.
    v = count == 0 ? (wide ? c : static_cast<signed char>(c)) : (v << 8) | (c & 0xff);
    count++;
  }
  if (count > 1) pp_warn(line, "multicharacter constant");
  return signed_value(v);
}

// ---- the parser ----------------------------------------------------------------

bool valid_kind(int kind) {
  switch (kind) {
    case tok_number: case tok_char: case tok_name: case tok_lparen: case tok_rparen: case tok_question:
    case tok_colon: case tok_comma: case tok_not: case tok_tilde: case tok_plus: case tok_minus:
    case tok_star: case tok_slash: case tok_percent: case tok_shl: case tok_shr: case tok_lt: case tok_le:
    case tok_gt: case tok_ge: case tok_eq: case tok_ne: case tok_and: case tok_caret: case tok_or:
    case tok_and_and: case tok_or_or: case tok_unary_plus: case tok_unary_minus:
      return true;
    default:
      return false;
  }
}

// Binding strength of a binary operator, 0 for none.
int precedence(int kind) {
  switch (kind) {
    case tok_or_or: return 3;
    case tok_and_and: return 4;
    case tok_or: return 5;
    case tok_caret: return 6;
    case tok_and: return 7;
    case tok_eq: case tok_ne: return 8;
    case tok_lt: case tok_le: case tok_gt: case tok_ge: return 9;
    case tok_shl: case tok_shr: return 10;
    case tok_plus: case tok_minus: return 11;
    case tok_star: case tok_slash: case tok_percent: return 12;
    default: return 0;
  }
}

// Parentheses, unary operators and `?:` nest the recursive descent below; like
// the expression parser, the evaluator stops at 1500 levels, before the native
// stack runs out (also in the sanitizer builds, whose frames are larger).
constexpr int MAX_IF_NESTING = 1500;

// Precedence-climbing parser over t, with pos at the next unread token. The eval argument is false
// where C would not evaluate the operand: it is parsed and its syntax checked, but division by
// zero and the comma warning are passed over.
struct parser {
  const token_list &t;
  size_t pos = 0;
  int64_t line;
  int depth = 0;

  // Counts one level of nesting for the lifetime of a recursive step.
  struct nesting {
    parser &p;
    explicit nesting(parser &owner) : p(owner) {
      if (++p.depth > MAX_IF_NESTING) {
        pp_err(p.line, "expression nested too deeply (%d levels of parentheses)", MAX_IF_NESTING);
        throw eval_failed{};
      }
    }
    ~nesting() { --p.depth; }
  };

  bool at_end() const { return pos >= t.size(); }
  int kind() const { return at_end() ? -1 : t[pos].kind; }

  value comma(bool eval) {
    value v = conditional(eval);
    while (kind() == tok_comma) {
      pos++;
      if (eval) pp_warn(line, "ISO C forbids evaluated comma operators in #if expressions");
      v = conditional(eval);
    }
    return v;
  }

  // Both branches are parsed, and the unselected one has eval false. The recursion for the last
  // operand groups a ? b : c ? d : e to the right. The result is unsigned if either branch is, so
  // (1 ? -1 : 0u) > 0 holds.
  value conditional(bool eval) {
    value c = binary(3, eval);
    if (kind() != tok_question) return c;
    pos++;
    nesting level(*this);
    value a = comma(eval && truth(c));
    if (kind() != tok_colon) fail(line, "a colon was expected");
    pos++;
    value b = conditional(eval && !truth(c));
    value r = truth(c) ? a : b;
    r.is_unsigned = a.is_unsigned || b.is_unsigned;
    return r;
  }

  // Folds operators that bind at least as tightly as level into left. The right side is parsed one
  // level higher, which makes equal operators group to the left: 10 - 4 - 3 becomes 6 - 3 = 3.
  value binary(int level, bool eval) {
    value left = unary(eval);
    for (;;) {
      int op = kind();
      int p = precedence(op);
      if (p < level || p == 0) return left;
      pos++;
      // The right side of && and || is evaluated only if the left has not settled the result, so 0
      // && 1 / 0 is no error.
      bool eval_right = eval;
      if (op == tok_and_and) eval_right = eval && truth(left);
      if (op == tok_or_or) eval_right = eval && !truth(left);
      value right = binary(p + 1, eval_right);
      left = apply(op, left, right, eval);
    }
  }

  value unary(bool eval) {
    if (at_end()) fail(line, "truncated constant integral expression");
    nesting level(*this);
    const Token &tk = t[pos];
    switch (tk.kind) {
      case tok_not: pos++; return signed_value(!truth(unary(eval)));
      case tok_tilde: { pos++; value v = unary(eval); v.v = ~v.v; return v; }
      case tok_plus: case tok_unary_plus: pos++; return unary(eval);
      // Subtraction in uint64_t wraps by definition, so the smallest signed value can be negated;
      // the unsigned flag stays, and -1u is the largest 64-bit value.
      case tok_minus: case tok_unary_minus: { pos++; value v = unary(eval); v.v = 0 - v.v; return v; }
      case tok_lparen: {
        pos++;
        value v = comma(eval);
        if (kind() != tok_rparen) fail(line, "a right parenthesis was expected");
        pos++;
        return v;
      }
      case tok_number: pos++; return integer_constant(tk.text, line);
      case tok_char: pos++; return char_constant(tk.text, line);
      case tok_name:
        pos++;
        if (tk.text == "defined") return defined_operator();
        return signed_value(0);
      default:
        pp_err(line, "rogue operator '%s' in constant integral expression", token_text(tk));
        throw eval_failed{};
    }
  }

  // `defined` that a macro expansion produced.
  value defined_operator() {
    bool paren = kind() == tok_lparen;
    if (paren) pos++;
    if (kind() != tok_name) fail(line, at_end() ? "truncated constant integral expression"
                                                : "invalid token in constant integral expression");
    bool defined = find_macro(t[pos++].text) != nullptr;
    if (paren) {
      if (kind() != tok_rparen) fail(line, "a right parenthesis was expected");
      pos++;
    }
    return signed_value(defined);
  }

  // A shift by 64 or more is undefined in C++, so counts are clipped to 64 and handled apart: the
  // result is 0, or -1 for a negative signed value shifted right. A negative count shifts the
  // other way: 8 << -2 is 8 >> 2 = 2. Signedness follows the left operand alone.
  value shift(value l, value r, bool left_shift) {
    int64_t count = r.is_unsigned && r.v > 64 ? 64 : as_signed(r);
    if (count < 0) {
      left_shift = !left_shift;
      count = count < -64 ? 64 : -count;
    }
    if (left_shift) {
      l.v = count >= 64 ? 0 : l.v << count;
    } else if (l.is_unsigned) {
      l.v = count >= 64 ? 0 : l.v >> count;
    } else {
      int64_t s = as_signed(l);
      l.v = static_cast<uint64_t>(count >= 64 ? (s < 0 ? -1 : 0) : s >> count);
    }
    return l;
  }

  value divide(int op, value l, value r, bool eval) {
    if (r.v == 0) {
      if (eval) fail(line, "division by 0");
      return {0, l.is_unsigned || r.is_unsigned};
    }
    bool u = l.is_unsigned || r.is_unsigned;
    if (u) return {op == tok_slash ? l.v / r.v : l.v % r.v, true};
    int64_t a = as_signed(l), b = as_signed(r);
    // The one signed quotient that does not fit, and undefined in C++; it wraps to the dividend
    // with remainder 0.
    if (a == INT64_MIN && b == -1) return signed_value(op == tok_slash ? INT64_MIN : 0);
    return signed_value(op == tok_slash ? a / b : a % b);
  }

  // One unsigned operand makes both read as unsigned: -1 < 0 is 1, but -1 < 0u compares
  // 18446744073709551615 with 0 and gives 0. The result itself is signed.
  value compare(int op, value l, value r) {
    bool u = l.is_unsigned || r.is_unsigned;
    bool lt = u ? l.v < r.v : as_signed(l) < as_signed(r);
    bool gt = u ? l.v > r.v : as_signed(l) > as_signed(r);
    switch (op) {
      case tok_lt: return signed_value(lt);
      case tok_le: return signed_value(!gt);
      case tok_gt: return signed_value(gt);
      default: return signed_value(!lt);
    }
  }

  // Addition, subtraction and multiplication run on the raw uint64_t bits, which wrap without
  // undefined behaviour and match two's complement for signed values.
  value apply(int op, value l, value r, bool eval) {
    bool u = l.is_unsigned || r.is_unsigned;
    switch (op) {
      case tok_or_or: return signed_value(truth(l) || truth(r));
      case tok_and_and: return signed_value(truth(l) && truth(r));
      case tok_or: return {l.v | r.v, u};
      case tok_caret: return {l.v ^ r.v, u};
      case tok_and: return {l.v & r.v, u};
      case tok_eq: return signed_value(l.v == r.v);
      case tok_ne: return signed_value(l.v != r.v);
      case tok_lt: case tok_le: case tok_gt: case tok_ge: return compare(op, l, r);
      case tok_shl: return shift(l, r, true);
      case tok_shr: return shift(l, r, false);
      case tok_plus: return {l.v + r.v, u};
      case tok_minus: return {l.v - r.v, u};
      case tok_star: return {l.v * r.v, u};
      default: return divide(op, l, r, eval);
    }
  }
};

}  // namespace

// False means that an error has been reported, and result is then left untouched. An empty list
// passes the first check and fails in unary as truncated.
bool eval_if_tokens(const token_list &tokens, int64_t line, bool &result) {
  for (const Token &t : tokens)
    if (!valid_kind(t.kind)) {
      pp_err(line, "invalid token in constant integral expression");
      return false;
    }
  parser p{tokens, 0, line};
  try {
    value v = p.comma(true);
    if (!p.at_end()) fail(line, "trailing garbage in constant integral expression");
    result = truth(v);
    return true;
  } catch (const eval_failed &) {
    return false;
  }
}

// Has to run before macro expansion, which would otherwise replace the name being asked about.
// defined(FOO) && BAR becomes 1L && BAR when FOO is a macro. If ok comes back false, the returned
// list is cut off at the error.
token_list replace_defined(const token_list &in, int64_t line, bool &ok) {
  token_list out;
  ok = true;
  for (size_t i = 0; i < in.size(); i++) {
    if (in[i].kind != tok_name || in[i].text != "defined") {
      out.push_back(in[i]);
      continue;
    }
    size_t j = i + 1;
    bool paren = j < in.size() && in[j].kind == tok_lparen;
    if (paren) j++;
    if (j >= in.size() || in[j].kind != tok_name) {
      pp_err(line, j >= in.size() ? "truncated constant integral expression"
                                  : "invalid token in constant integral expression");
      ok = false;
      return out;
    }
    bool defined = find_macro(in[j].text) != nullptr;
    if (paren) {
      if (j + 1 >= in.size() || in[j + 1].kind != tok_rparen) {
        pp_err(line, "a right parenthesis was expected");
        ok = false;
        return out;
      }
      j++;
    }
    Token t = in[i];
    t.kind = tok_number;
    t.text = defined ? "1L" : "0L";
    out.push_back(t);
    i = j;
  }
  return out;
}
