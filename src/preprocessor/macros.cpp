// The macro table, #define, #undef, definitions from the command line and
// the date and time strings of the special macros.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "preprocessor/pp_internal.h"

namespace {

// A text in a macro body ends with a zero byte; zero bytes of the text itself
// (a stray NUL in the source line) are written as ESC 1, ESC as ESC 2.
constexpr char BODY_ESCAPE = '\1';

// With the escapes, the only zero byte in the stored text is its terminator: the bytes 'a', 0, 'b'
// are stored as 'a', 1, 1, 'b', 0. read_body_text undoes this.
void append_body_text(std::string &body, const std::string &text) {
  for (char c : text) {
    if (c == '\0' || c == BODY_ESCAPE) {
      body += BODY_ESCAPE;
      body += c == '\0' ? '\1' : '\2';
    } else {
      body += c;
    }
  }
  body += '\0';
}

// Reads the text that starts at `i`; returns the index after its end.
size_t read_body_text(const std::string &body, size_t i, std::string &text) {
  for (; i < body.size() && body[i] != '\0'; i++) {
    if (body[i] == BODY_ESCAPE && i + 1 < body.size()) {
      text += body[++i] == '\1' ? '\0' : BODY_ESCAPE;
    } else {
      text += body[i];
    }
  }
  // Steps over the terminator, so the result is the index of the next token's kind byte.
  return i + 1;
}

// Must stay a power of two, because bucket_of masks the hash with this value minus one.
constexpr int MACRO_BUCKETS = 16384;
constexpr int ISO_PARAMETER_LIMIT = 127;
// build_body stores a parameter index in one byte. With 253 named parameters the indexes run from
// 0 to 252 and `__VA_ARGS__` gets 253, which still fits.
constexpr int MAX_PARAMETERS = 253;

macro *buckets[MACRO_BUCKETS];
// Records of #undef'd macros: an expansion in progress may still point at
// one (a #undef read while collecting arguments), so they live until the
// unit's table is reset.
macro *undefined_records = nullptr;  // chained through `next`

struct special_entry {
  const char *name;
  special_macro kind;
};
// Being in the table is what protects these names: define_directive and undef_directive refuse a
// name whose record is special. That is why `defined` and `_Pragma` are listed too.
const special_entry specials[] = {
    {"__LINE__", special_macro::line},   {"__FILE__", special_macro::file},
    {"__DATE__", special_macro::date},   {"__TIME__", special_macro::time},
    {"__AMIGADATE__", special_macro::amigadate}, {"__STDC__", special_macro::stdc},
    {"_Pragma", special_macro::pragma_op}, {"defined", special_macro::defined},
};

// Each text includes its double quotes, ready to serve as a string literal.
std::string date_text, time_text, amigadate_text;

unsigned bucket_of(const std::string &name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h & (MACRO_BUCKETS - 1);
}

// Returns the link that points at the macro, or the null link at the end of its chain. Insertion
// and removal can then write through it without treating the head of a bucket separately.
macro **slot_of(const std::string &name) {
  macro **p = &buckets[bucket_of(name)];
  while (*p && (*p)->name != name) p = &(*p)->next;
  return p;
}

// The name must not be in the table yet. For a name already present, slot_of would return the link
// to the old record, and the assignment would cut off that record and the chain behind it.
void insert_macro(macro *m) {
  macro **p = slot_of(m->name);
  m->next = nullptr;
  *p = m;
}

void remove_macro(const std::string &name) {
  macro **p = slot_of(name);
  if (!*p) return;
  macro *m = *p;
  *p = m->next;
  // The bucket link has to be updated first, because `next` now serves the other list. The
  // record's remaining fields stay intact for an expansion that still uses it.
  m->next = undefined_records;
  undefined_records = m;
}

bool is_sharp(int kind) { return kind == tok_sharp || kind == tok_dig_sharp; }
bool is_dsharp(int kind) { return kind == tok_dsharp || kind == tok_dig_dsharp; }

// Parses "( params )" starting at tokens[i] == '('; i ends after ')'.
bool parse_parameters(const token_list &tk, size_t &i, macro &m, int64_t line) {
  // Zero already makes the macro function-like, which matters for `()`; object-like macros keep
  // -1.
  m.nparams = 0;
  i++;
  if (i < tk.size() && tk[i].kind == tok_rparen) {
    i++;
    return true;
  }
  bool warned_iso_limit = false;
  for (;;) {
    if (i >= tk.size()) {
      pp_err(line, "truncated macro definition");
      return false;
    }
    const Token &t = tk[i];
    if (t.kind == tok_ellipsis && feature(PPF_VARIADIC_MACROS)) {
      // nparams counts only the named parameters: `(a, ...)` leaves it at 1, and `(...)` at 0.
      m.variadic = true;
      i++;
      if (i >= tk.size()) {
        pp_err(line, "truncated macro definition");
        return false;
      }
      if (tk[i].kind != tok_rparen) {
        pp_err(line, "'...' must end the macro argument list");
        return false;
      }
      i++;
      return true;
    }
    // A name is required at this point, so `(,a)` and `(a,)` both end here.
    if (t.kind == tok_comma || t.kind == tok_rparen) {
      pp_err(line, "void macro argument");
      return false;
    }
    // With variadic macros turned off, '...' is refused here as well.
    if (t.kind != tok_name || t.text == "__VA_ARGS__") {
      pp_err(line, "invalid macro argument");
      return false;
    }
    for (const std::string &p : m.params)
      if (p == t.text) {
        pp_err(line, "duplicate macro argument");
        return false;
      }
    m.params.push_back(t.text);
    int count = static_cast<int>(m.params.size());
    // Reached at the 128th parameter; the definition is still accepted up to MAX_PARAMETERS.
    if (count == ISO_PARAMETER_LIMIT + 1 && !warned_iso_limit) {
      warned_iso_limit = true;
      pp_warn_standard(line, "more arguments to macro than the ISO limit (127)");
    }
    if (count > MAX_PARAMETERS) {
      pp_err(line, "too many arguments in macro definition (max 253)");
      return false;
    }
    i++;
    if (i >= tk.size()) {
      pp_err(line, "truncated macro definition");
      return false;
    }
    if (tk[i].kind == tok_rparen) {
      i++;
      m.nparams = count;
      return true;
    }
    if (tk[i].kind == tok_ellipsis) {
      pp_err(line, "missing comma before '...'");
      return false;
    }
    if (tk[i].kind != tok_comma) {
      pp_err(line, "missing comma in macro argument list");
      return false;
    }
    i++;
    m.nparams = count;
  }
}

int parameter_index(const macro &m, const std::string &name) {
  for (size_t k = 0; k < m.params.size(); k++)
    if (m.params[k] == name) return static_cast<int>(k);
  // The variable arguments take the index after the last named parameter, so `(a, ...)` gives `a`
  // index 0 and `__VA_ARGS__` index 1.
  if (m.variadic && name == "__VA_ARGS__") return static_cast<int>(m.params.size());
  return -1;
}

// Builds the compact replacement list from tokens[i..].
bool build_body(const token_list &tk, size_t i, macro &m, int64_t line) {
  // Neither test depends on nparams, so the rule covers object-like macros too. A false result can
  // leave m.body half built; define_directive then deletes the macro.
  if (i < tk.size() && is_dsharp(tk[i].kind)) {
    pp_err(line, "operator '##' may neither begin nor end a macro");
    return false;
  }
  if (!tk.empty() && i < tk.size() && is_dsharp(tk.back().kind)) {
    pp_err(line, "operator '##' may neither begin nor end a macro");
    return false;
  }
  size_t first = i;
  for (; i < tk.size(); i++) {
    const Token &t = tk[i];
    // White space of whatever length becomes one byte, and space before the first token is
    // dropped. Redefinitions are therefore compared by where space occurs, not by how much: `a  b`
    // matches `a b`.
    if (i > first && t.space_before) m.body += static_cast<char>(tok_space);
    if (t.kind == tok_name && t.text == "__VA_ARGS__" && !m.variadic) {
      pp_err(line, "'__VA_ARGS__' is forbidden in macros with a fixed number of arguments");
      return false;
    }
    // Only function-like macros have parameters to look up; in an object-like macro a name or '#'
    // is stored as an ordinary token.
    int index = m.nparams >= 0 && t.kind == tok_name ? parameter_index(m, t.text) : -1;
    if (index >= 0) {
      // The index follows as a bare byte without terminator. For `#define F(a) a 1` the body is
      // tok_macro_arg, 0, tok_space, tok_number, '1', 0.
      m.body += static_cast<char>(tok_macro_arg);
      m.body += static_cast<char>(index);
      continue;
    }
    if (m.nparams >= 0 && is_sharp(t.kind)) {
      // Only looks ahead: the '#' is stored below, and the next round stores the argument.
      bool arg_follows = i + 1 < tk.size() && tk[i + 1].kind == tok_name && parameter_index(m, tk[i + 1].text) >= 0;
      if (!arg_follows) {
        pp_err(line, "operator '#' not followed by a macro argument");
        return false;
      }
    }
    // Each kind takes one byte, so token kinds must not exceed 255. decode_body reads it back as
    // unsigned.
    m.body += static_cast<char>(t.kind);
    if (kind_has_text(t.kind)) append_body_text(m.body, t.text);
  }
  return true;
}

// Parameter names count even though the body holds only indexes: `F(a) a` and `F(b) b` have equal
// bodies but are different definitions.
bool same_definition(const macro &a, const macro &b) {
  return a.nparams == b.nparams && a.variadic == b.variadic && a.params == b.params && a.body == b.body;
}

void make_time_strings() {
  time_t now = time(nullptr);
  // Copied because localtime returns a pointer to storage that later calls may overwrite.
  struct tm local = *localtime(&now);
  static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  snprintf(buf, sizeof buf, "\"%s %02d %04d\"", months[local.tm_mon], local.tm_mday, local.tm_year + 1900);
  date_text = buf;
  snprintf(buf, sizeof buf, "\"%02d:%02d:%02d\"", local.tm_hour, local.tm_min, local.tm_sec);
  time_text = buf;
  // tm_mon counts from 0, hence the + 1 here and the direct index into `months` above. tm_year
  // counts from 1900, so 124 is printed as 2024 above and as 24 here.
  snprintf(buf, sizeof buf, "\"(%02d.%02d.%02d)\"", local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
  amigadate_text = buf;
}

}  // namespace

// Deletes every record, so no expansion may still hold a macro pointer when this runs.
void macro_table_reset() {
  while (undefined_records) {
    macro *next = undefined_records->next;
    delete undefined_records;
    undefined_records = next;
  }
  // `b` refers to the bucket itself, so the loop leaves it null, ready for the insertions below.
  for (macro *&b : buckets) {
    while (b) {
      macro *next = b->next;
      delete b;
      b = next;
    }
  }
  for (const special_entry &s : specials) {
    macro *m = new macro;
    m->name = s.name;
    m->special = s.kind;
    if (s.kind == special_macro::pragma_op) {
      // Makes `_Pragma` function-like with one argument; the other special macros stay
      // object-like.
      m->nparams = 1;
      m->params.push_back("x");
    }
    insert_macro(m);
  }
  // The strings are kept once made, so units reset later in the same run report the same time.
  if (date_text.empty()) make_time_strings();
}

void pp_init_globals() {
  make_time_strings();
  macro_table_reset();
}

macro *find_macro(const std::string &name) { return *slot_of(name); }

bool is_special_name(const std::string &name) {
  macro *m = find_macro(name);
  return m && m->special != special_macro::none;
}

const std::string &date_string() { return date_text; }
const std::string &time_string() { return time_text; }
const std::string &amigadate_string() { return amigadate_text; }

void define_directive(const token_list &tk, int64_t line) {
  if (tk.empty() || tk[0].kind != tok_name) {
    pp_err(line, "missing macro name");
    return;
  }
  const std::string &name = tk[0].text;
  if (is_special_name(name)) {
    pp_err(line, "trying to redefine the special macro %s", name.c_str());
    return;
  }
  macro *m = new macro;
  m->name = name;
  size_t i = 1;
  bool ok = true;
  // Only a parenthesis directly after the name opens a parameter list; in `#define F (x)` it
  // belongs to the body.
  if (i < tk.size() && tk[i].kind == tok_lparen && !tk[i].space_before) {
    ok = parse_parameters(tk, i, *m, line);
  } else if (i < tk.size() && !tk[i].space_before) {
    // The definition still goes ahead: `#define A+1` gives A the body `+1`.
    pp_warn_standard(line, "identifier not followed by whitespace in #define");
  }
  if (ok) ok = build_body(tk, i, *m, line);
  if (!ok) {
    delete m;
    return;
  }
  // The first definition stays in either case, so pointers to its record remain valid, and an
  // identical redefinition passes silently.
  if (macro *old = find_macro(name)) {
    if (!same_definition(*old, *m)) pp_err(line, "macro '%s' redefined unidentically", name.c_str());
    delete m;
    return;
  }
  insert_macro(m);
}

void undef_directive(const token_list &tk, int64_t line) {
  if (tk.empty()) {
    pp_err(line, "unfinished #undef");
    return;
  }
  if (tk[0].kind != tok_name) {
    pp_err(line, "illegal macro name for #undef");
    return;
  }
  if (is_special_name(tk[0].text)) {
    pp_err(line, "trying to undef special macro %s", tk[0].text.c_str());
    return;
  }
  if (tk.size() > 1) pp_warn_standard(line, "trailing garbage in #undef");
  // A name that is not defined is ignored silently by remove_macro.
  remove_macro(tk[0].text);
}

void define_from_text(const char *text) {
  const char *eq = strchr(text, '=');
  std::string name = eq ? std::string(text, eq - text) : std::string(text);
  if (name.empty()) {
    pp_err(0, "void macro name");
    return;
  }
  // Rewrites the option as a #define line, splitting at the first '=' only: "A" becomes "A 1",
  // "A=b=c" becomes "A b=c", and "F(x)=x" becomes "F(x) x", a function-like macro.
  std::string line = eq ? name + " " + std::string(eq + 1) : name + " 1";
  if (!eq) {
    if (macro *old = find_macro(name)) {
      // The stored form of a body that is just the number 1. Naming a macro again without a value
      // is silent when it already has that body, and the existing definition is kept in any case.
      std::string one = std::string(1, static_cast<char>(tok_number)) + "1" + '\0';
      if (old->special != special_macro::none || old->nparams >= 0 || old->body != one)
        pp_err(0, "macro %s already defined", name.c_str());
      return;
    }
  }
  lexer_file f;
  lexer_open_text(f, line);
  token_list tokens;
  read_line_tokens(f, tokens);
  define_directive(tokens, 0);
}

token_list decode_body(const macro &m) {
  token_list out;
  const std::string &b = m.body;
  bool space = false;
  for (size_t i = 0; i < b.size();) {
    int kind = static_cast<unsigned char>(b[i++]);
    // The space byte yields no token of its own; it sets space_before on the token after it.
    if (kind == tok_space) {
      space = true;
      continue;
    }
    Token t;
    t.kind = kind;
    t.space_before = space;
    space = false;
    if (kind == tok_macro_arg) {
      // Taken as one byte, not through read_body_text, since index 0 would look like an empty
      // text.
      t.text = std::string(1, b[i++]);  // the parameter index
    } else if (kind_has_text(kind)) {
      i = read_body_text(b, i, t.text);
    }
    out.push_back(std::move(t));
  }
  return out;
}
