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
constexpr int MSG_TRUNCATED = 363;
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

// One escape sequence after its backslash; advances `p`.  A character of a
// narrow literal is a byte.
LiteralChar escape_value(const char *&p, bool wide) {
  char c = *p;
  int simple = simple_escape(c);
  if (simple >= 0) {
    ++p;
    return {static_cast<uint32_t>(simple), false};
  }
  if (c >= '0' && c <= '7') {
    uint32_t v = 0;
    for (int n = 0; n < 3 && *p >= '0' && *p <= '7'; ++n, ++p) v = v * 8 + static_cast<uint32_t>(*p - '0');
    return {v & character_limit(wide), false};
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
    return {v & character_limit(wide), false};
  }
  if (c == 'u' || c == 'U') {
    // Characters that no universal character name may designate were
    // reported by the lexer; their values are kept.
    const char *digits = p + 1;
    int64_t v = universal_character(digits, c == 'u' ? 4 : 8);
    if (v >= 0) {
      p = digits;
      return {static_cast<uint32_t>(v), true};
    }
  }
  error(MSG_ILLEGAL_ESCAPE);
  if (c) ++p;
  return {static_cast<unsigned char>(c), false};
}

// A character in the target character set: the basic characters are mapped,
// wide characters beyond a byte stay as they are.
uint32_t target_character(uint32_t c, bool wide) {
  if (!wide) return static_cast<unsigned char>(target_char(static_cast<int>(c & 0xff)));
  c &= character_limit(true);
  return c <= UCHAR_LIMIT ? static_cast<uint32_t>(target_char(static_cast<int>(c))) & character_limit(true) : c;
}

// A universal character that does not fit a wchar_t keeps its low 16 bits.
uint32_t truncated_wide_character(uint32_t c) {
  if (c > character_limit(true)) error(MSG_TRUNCATED);
  return c & character_limit(true);
}

// The UTF-8 form of a character of ISO 10646 (beyond its range: U+FFFD, the
// lexer has reported it).
void append_utf8(uint32_t c, std::vector<uint32_t> &out) {
  if (c > 0x10ffff) c = 0xfffd;
  if (c < 0x80) {
    out.push_back(c);
  } else if (c < 0x800) {
    out.push_back(0xc0 | c >> 6);
    out.push_back(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out.push_back(0xe0 | c >> 12);
    out.push_back(0x80 | (c >> 6 & 0x3f));
    out.push_back(0x80 | (c & 0x3f));
  } else {
    out.push_back(0xf0 | c >> 18);
    out.push_back(0x80 | (c >> 12 & 0x3f));
    out.push_back(0x80 | (c >> 6 & 0x3f));
    out.push_back(0x80 | (c & 0x3f));
  }
}

}  // namespace

bool is_wide_literal(const std::string &text) { return !text.empty() && text[0] == 'L'; }

void decode_literal(const std::string &text, bool wide, std::vector<LiteralChar> &out) {
  const char *p = text.c_str();
  if (*p == 'L') ++p;
  char quote = *p;
  if (quote != '"' && quote != '\'') {
    error(MSG_QUOTE_EXPECTED);
    return;
  }
  ++p;
  while (*p && *p != quote) {
    if (*p == '\\') {
      ++p;
      out.push_back(escape_value(p, wide));
    } else {
      out.push_back({static_cast<unsigned char>(*p++), false});
    }
  }
  if (*p != quote) error(MSG_QUOTE_EXPECTED);
}

void string_characters(const std::vector<LiteralChar> &chars, bool wide, std::vector<uint32_t> &out) {
  for (const LiteralChar &c : chars) {
    if (!c.universal || c.value < 0x80)
      out.push_back(target_character(c.value, wide));
    else if (wide)
      out.push_back(target_character(truncated_wide_character(c.value), true));
    else
      append_utf8(c.value, out);
  }
}

int64_t character_value(const std::vector<LiteralChar> &chars, bool wide) {
  if (chars.size() > 1) error(MSG_MULTIPLE_CHARS);
  int64_t bits = wide ? sizetab[WCHAR_TYPE & TYPE_MASK] * char_bit : char_bit;
  // A universal character beyond ASCII has no single-byte form (a string
  // holds it in UTF-8): in a narrow constant its low byte stands for it.
  std::vector<uint32_t> mapped;
  for (const LiteralChar &c : chars) {
    uint32_t v = c.value;
    if (c.universal && wide) {
      v = truncated_wide_character(v);
    } else if (c.universal && v >= 0x80) {
      error(MSG_TRUNCATED);
      v &= UCHAR_LIMIT;
    }
    mapped.push_back(target_character(v, wide));
  }
  // Unsigned arithmetic: long constants simply lose their high characters.
  uint64_t v = 0;
  for (size_t i = mapped.size(); i-- > 0;) {
    uint32_t u = mapped[i];
    int64_t c = wide || unsigned_char ? static_cast<int64_t>(u) : static_cast<signed char>(static_cast<unsigned char>(u));
    v = (v << bits) + static_cast<uint64_t>(c);
  }
  return static_cast<int64_t>(v);
}

}  // namespace parse_expr_detail

std::vector<uint32_t> identifier_characters(const char *name) {
  std::vector<uint32_t> out;
  for (const char *p = name; *p;) {
    int64_t c = -1;
    if (p[0] == '\\' && (p[1] == 'u' || p[1] == 'U')) {
      const char *digits = p + 2;
      c = parse_expr_detail::universal_character(digits, p[1] == 'u' ? 4 : 8);
      if (c >= 0) p = digits;
    }
    if (c >= 0x80) {
      parse_expr_detail::append_utf8(static_cast<uint32_t>(c), out);
    } else {
      if (c < 0) c = static_cast<unsigned char>(*p++);
      out.push_back(parse_expr_detail::target_character(static_cast<uint32_t>(c), false));
    }
  }
  return out;
}
