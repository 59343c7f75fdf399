// Character constants and string literals: escapes, the target character
// set, and the value of (multi-)character constants.
#include "frontend/parse_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"

namespace parse_expr_detail {
namespace {

// Turns a quoted token into target-character bytes, and a character constant's bytes into one
// integer. decode_literal walks the text, lets escape_value move its pointer past each escape, and
// appends to the caller's string without clearing it, so repeated calls join adjacent literals.
// character_value then works on the decoded bytes.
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

// One escape sequence after its backslash; advances `p`.
int escape_value(const char *&p) {
  char c = *p;
  int simple = simple_escape(c);
  if (simple >= 0) {
    ++p;
    return simple;
  }
  if (c >= '0' && c <= '7') {
    int v = 0;
    // At most three digits belong to the escape: \1234 gives 83 (octal 123), then a plain '4'.
    for (int n = 0; n < 3 && *p >= '0' && *p <= '7'; ++n, ++p) v = v * 8 + (*p - '0');
    return v;
  }
  if (c == 'x') {
    ++p;
    int v = 0;
    bool reported = false;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) {
      // The mask keeps v small enough that v * 16 cannot overflow an int, however many digits
      // follow. \x1234 is reported once, at 0x123, and decode_literal keeps only 0x34.
      v = (v * 16 + d) & 0xfffff;
      if (v > UCHAR_LIMIT && !reported) {
        error(MSG_HEX_ESCAPE_OVERFLOW);
        reported = true;
      }
    }
    return v;
  }
  error(MSG_ILLEGAL_ESCAPE);
  // At the terminating zero p must stay put, or decode_literal would read past the text.
  if (c) ++p;
  return static_cast<unsigned char>(c);
}

}  // namespace

void decode_literal(const std::string &text, std::string &out) {
  const char *p = text.c_str();
  if (*p == 'L') ++p;  // wide literals are narrow
  char quote = *p;
  if (quote != '"' && quote != '\'') {
    error(MSG_QUOTE_EXPECTED);
    return;
  }
  ++p;
  while (*p && *p != quote) {
    int c;
    if (*p == '\\') {
      ++p;
      c = escape_value(p);
    } else {
      c = static_cast<unsigned char>(*p++);
    }
    out += static_cast<char>(target_char(c & 0xff));
  }
  if (*p != quote) error(MSG_QUOTE_EXPECTED);
}

int64_t character_value(const std::string &chars) {
  if (chars.size() > 1) error(MSG_MULTIPLE_CHARS);
  // Unsigned arithmetic: long constants simply lose their high characters.
  uint64_t v = 0;
  // Going backwards leaves the first character lowest: with 8-bit chars, bytes 97, 98 give 98 *
  // 256 + 97 = 25185. No characters give 0.
  for (size_t i = chars.size(); i-- > 0;) {
    unsigned char u = static_cast<unsigned char>(chars[i]);
    int64_t c = unsigned_char ? u : static_cast<signed char>(u);
    v = (v << char_bit) + static_cast<uint64_t>(c);
  }
  return static_cast<int64_t>(v);
}

}  // namespace parse_expr_detail
