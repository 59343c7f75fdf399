// Character constants and string literals: escapes, the target character
// set, and the value of (multi-)character constants.
#include "frontend/parse_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"

namespace parse_expr_detail {
namespace {

constexpr int MSG_ILLEGAL_ESCAPE = 71;
constexpr int MSG_MULTIPLE_CHARS = 72;
constexpr int MSG_QUOTE_EXPECTED = 74;
constexpr int MSG_HEX_ESCAPE_OVERFLOW = 364;
constexpr int UCHAR_LIMIT = 255;

int simple_escape(char c) {
  switch (c) {
    case '"': case '\'': case '?': case '\\': return c;
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return -1;
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Largest value of one character of the literal: unsigned char or wchar_t.
uint32_t character_limit(bool wide) {
  return wide ? static_cast<uint32_t>(target_umax[WCHAR_TYPE & TYPE_MASK]) : UCHAR_LIMIT;
}

// \u and four hexadecimal digits or \U and eight (p after the letter); -1
// when the digits are missing.
int64_t universal_character(const char *&p, int digits) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int d = hex_digit(p[i]);
    if (d < 0) return -1;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  p += digits;
  return v;
}

// One escape sequence after its backslash; advances `p`.
uint32_t escape_value(const char *&p, bool wide) {
  char c = *p;
  int simple = simple_escape(c);
  if (simple >= 0) {
    ++p;
    return static_cast<uint32_t>(simple);
  }
  if (c >= '0' && c <= '7') {
    uint32_t v = 0;
    for (int n = 0; n < 3 && *p >= '0' && *p <= '7'; ++n, ++p) v = v * 8 + static_cast<uint32_t>(*p - '0');
    return v;
  }
  if (c == 'x') {
    ++p;
    uint32_t v = 0;
    bool reported = false;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) {
      v = (v * 16 + static_cast<uint32_t>(d)) & 0xfffff;
      if (v > character_limit(wide) && !reported) {
        error(MSG_HEX_ESCAPE_OVERFLOW);
        reported = true;
      }
    }
    return v;
  }
  if (wide && (c == 'u' || c == 'U')) {
    const char *digits = p + 1;
    int64_t v = universal_character(digits, c == 'u' ? 4 : 8);
    if (v >= 0) {
      p = digits;
      return static_cast<uint32_t>(v);
    }
  }
  error(MSG_ILLEGAL_ESCAPE);
  if (c) ++p;
  return static_cast<unsigned char>(c);
}

// A character in the target character set: the basic characters are mapped,
// wide characters beyond a byte stay as they are.
uint32_t target_character(uint32_t c, bool wide) {
  if (!wide) return static_cast<unsigned char>(target_char(static_cast<int>(c & 0xff)));
  c &= character_limit(true);
  return c <= UCHAR_LIMIT ? static_cast<uint32_t>(target_char(static_cast<int>(c))) & character_limit(true) : c;
}

}  // namespace

bool is_wide_literal(const std::string &text) { return !text.empty() && text[0] == 'L'; }

void decode_literal(const std::string &text, bool wide, std::vector<uint32_t> &out) {
  const char *p = text.c_str();
  if (*p == 'L') ++p;
  char quote = *p;
  if (quote != '"' && quote != '\'') {
    error(MSG_QUOTE_EXPECTED);
    return;
  }
  ++p;
  while (*p && *p != quote) {
    uint32_t c;
    if (*p == '\\') {
      ++p;
      c = escape_value(p, wide);
    } else {
      c = static_cast<unsigned char>(*p++);
    }
    out.push_back(target_character(c, wide));
  }
  if (*p != quote) error(MSG_QUOTE_EXPECTED);
}

int64_t character_value(const std::vector<uint32_t> &chars, bool wide) {
  if (chars.size() > 1) error(MSG_MULTIPLE_CHARS);
  int64_t bits = wide ? sizetab[WCHAR_TYPE & TYPE_MASK] * char_bit : char_bit;
  // Unsigned arithmetic: long constants simply lose their high characters.
  uint64_t v = 0;
  for (size_t i = chars.size(); i-- > 0;) {
    uint32_t u = chars[i];
    int64_t c = wide || unsigned_char ? static_cast<int64_t>(u) : static_cast<signed char>(static_cast<unsigned char>(u));
    v = (v << bits) + static_cast<uint64_t>(c);
  }
  return static_cast<int64_t>(v);
}

}  // namespace parse_expr_detail
