// Macro expansion: argument collection, substitution with # and ##,
// rescanning with the macro's own name disabled, the special macros and
// _Pragma.
#include <optional>

#include "preprocessor/pp_internal.h"

namespace {

// Turns raw tokens into macro-expanded ones. expanded_token draws from a token_source through
// raw_token; when a name is a macro call, expand_call gathers the arguments, substitute builds the
// replacement, and the result goes on the source's context stack, so the same loop rescans it
// without recursion. Recursion arises where substitute pre-expands an argument through
// expand_list, which uses a private source over a fixed list. The disabled flag sits in the macro
// itself and is therefore seen by nested sources too; raw_token clears it once the macro's context
// has been read to its end.
constexpr int ISO_CALL_ARGUMENT_LIMIT = 127;
// Nested argument pre-expansions; a deeper call ends the run with a message,
// which keeps the native stack bounded on pathological input.
constexpr int MAX_ARGUMENT_NESTING = 200;
int argument_nesting = 0;

bool is_sharp(int kind) { return kind == tok_sharp || kind == tok_dig_sharp; }
bool is_dsharp(int kind) { return kind == tok_dsharp || kind == tok_dig_dsharp; }

// Sources are tried in a fixed order: pushed-back tokens, open expansions from the innermost
// outwards, then the list or, without one, the current file. Reading on past a finished expansion
// lets a function-like name at its end find its '(' in the text that follows.
bool raw_token(token_source &s, Token &t) {
  if (!s.lookahead->empty()) {
    t = std::move(s.lookahead->back());
    s.lookahead->pop_back();
    return true;
  }
  while (!s.contexts->empty()) {
    expansion_context &c = s.contexts->back();
    if (c.pos < c.tokens.size()) {
      t = c.tokens[c.pos++];
      return true;
    }
    if (c.m) c.m->disabled = false;
    s.contexts->pop_back();
  }
  if (s.list) {
    if (s.pos >= s.list->size()) return false;
    t = (*s.list)[s.pos++];
    return true;
  }
  return file_token(t);
}

std::string current_file_for_macro() {
  if (pp.files.empty()) return "";
  const lexer_file &f = current_file();
  const std::string &name = f.opened_path.empty() ? f.name : f.opened_path;
  std::string out = "\"";
  for (size_t i = 0; i < name.size(); i++) {
    if (name[i] == '\\') {
      out += "\\\\";
      if (i + 1 < name.size() && name[i + 1] == '\\') i++;  // an already doubled pair stays
    } else {
      out += name[i];
    }
  }
  return out + "\"";
}

// Object-like special macros become their value in place.
void special_value(const macro &m, Token &t) {
  switch (m.special) {
    case special_macro::line: t.kind = tok_number; t.text = std::to_string(t.line); break;
    case special_macro::file: t.kind = tok_string; t.text = current_file_for_macro(); break;
    case special_macro::date: t.kind = tok_string; t.text = date_string(); break;
    case special_macro::time: t.kind = tok_string; t.text = time_string(); break;
    case special_macro::amigadate: t.kind = tok_string; t.text = amigadate_string(); break;
    case special_macro::stdc: t.kind = tok_number; t.text.assign(1, '1'); break;
    default: break;
  }
}

// Reads the arguments after '('; false at the end of the source.
bool collect_arguments(token_source &s, const macro &m, std::vector<token_list> &args) {
  token_list cur;
  int depth = 0;
  for (;;) {
    Token a;
    if (!raw_token(s, a)) return false;
    if (a.kind == tok_lparen) depth++;
    if (a.kind == tok_rparen) {
      if (depth == 0) break;
      depth--;
    }
    // With one named parameter and '...', the call (a, b, c) splits at the first comma; then
    // args.size() is 1 and equals nparams, so the second comma stays and the last argument is 'b,
    // c'.
    bool in_variadic_part = m.variadic && static_cast<int>(args.size()) == m.nparams;
    if (a.kind == tok_comma && depth == 0 && !in_variadic_part) {
      args.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    if (a.kind == tok_name && !a.no_expand) {
      // A name whose macro is being expanded stays unexpanded for good.
      if (macro *am = find_macro(a.text); am && am->disabled) a.no_expand = true;
    }
    cur.push_back(std::move(a));
  }
  args.push_back(std::move(cur));
  return true;
}

// Runs after collection and may adjust args, so that substitute can index it by parameter number.
// '()' arrives as one empty argument, which counts as none for a macro without parameters and as a
// valid argument for a macro with one.
bool check_argument_count(const macro &m, std::vector<token_list> &args, int64_t line) {
  int given = static_cast<int>(args.size());
  if (given > ISO_CALL_ARGUMENT_LIMIT)
    pp_warn_standard(line, "macro call with %d arguments (ISO specifies 127 max)", given);
  if (m.nparams == 0 && !m.variadic) {
    if (given == 1 && args[0].empty()) {
      args.clear();
      return true;
    }
    pp_err(line, "too many arguments to macro");
    return false;
  }
  if (given < m.nparams) {
    pp_err(line, "not enough arguments to macro");
    return false;
  }
  if (m.variadic) {
    // The variable part was left out altogether; an empty list takes its place so that index
    // nparams exists.
    if (given == m.nparams) args.emplace_back();
    return true;
  }
  if (given > m.nparams) {
    pp_err(line, "too many arguments to macro");
    return false;
  }
  return true;
}

// Joins the last token of result with the first of seq and appends the rest: 'a b' pasted with 'c
// d' gives a, bc, d. A marker stands for an empty argument and yields to the other side. seq must
// hold at least one token and result must not be empty.
void paste_onto(token_list &result, const token_list &seq, int64_t line) {
  Token &lhs = result.back();
  size_t rest = 1;
  if (lhs.kind == tok_marker) {
    bool space = lhs.space_before;
    lhs = seq[0];
    lhs.space_before = space;
  } else if (seq[0].kind != tok_marker) {
    Token pasted;
    std::string left = token_text(lhs), right = token_text(seq[0]);
    if (lex_single_token(left + right, pasted)) {
      pasted.space_before = lhs.space_before;
      pasted.file = lhs.file;
      lhs = std::move(pasted);
    } else {
      pp_err(line, "operator '##' produced the invalid token '%s%s'", left.c_str(), right.c_str());
      // Without a valid joined token both halves are kept, the right one by copying seq from its
      // first element.
      rest = 0;
    }
  }
  result.insert(result.end(), seq.begin() + rest, seq.end());
}

// The replacement list with the arguments put in, before rescanning.
token_list substitute(const macro &m, const std::vector<token_list> &args, const Token &name) {
  token_list body = decode_body(m);
  std::vector<std::optional<token_list>> expanded(args.size());
  token_list result;
  bool paste_pending = false;
  size_t n = body.size();
  for (size_t i = 0; i < n;) {
    const Token &b = body[i];
    token_list seq;
    if (m.nparams >= 0 && is_sharp(b.kind) && i + 1 < n && body[i + 1].kind == tok_macro_arg) {
      seq.push_back(stringify(args[static_cast<unsigned char>(body[i + 1].text[0])], name.line));
      i += 2;
    } else if (b.kind == tok_macro_arg) {
      size_t idx = static_cast<unsigned char>(b.text[0]);
      // Operands of '##' go in as written; elsewhere the parameter is replaced by its fully
      // expanded argument.
      bool pasted = paste_pending || (i + 1 < n && is_dsharp(body[i + 1].kind));
      if (pasted) {
        seq = args[idx];
        if (seq.empty()) {
          Token marker;
          marker.kind = tok_marker;
          seq.push_back(marker);
        }
      } else {
        // Expanded on first use and kept, so a parameter used three times costs one expansion and
        // reports its errors once.
        if (!expanded[idx]) expanded[idx] = expand_list(args[idx]);
        seq = *expanded[idx];
      }
      i++;
    } else {
      seq.push_back(b);
      i++;
    }
    if (!seq.empty()) seq[0].space_before = b.space_before;
    if (paste_pending && !result.empty() && !seq.empty())
      paste_onto(result, seq, name.line);
    else
      result.insert(result.end(), seq.begin(), seq.end());
    paste_pending = false;
    if (i < n && is_dsharp(body[i].kind)) {
      paste_pending = true;
      i++;
      if (i < n && is_dsharp(body[i].kind)) {
        pp_err(name.line, "quad sharp");
        i++;
      }
    }
  }
  token_list out;
  out.reserve(result.size());
  for (Token &t : result) {
    if (t.kind == tok_marker) continue;
    t.line = name.line;
    if (!t.file) t.file = name.file;
    if (t.kind == tok_name && !t.no_expand) {
      // A name of a macro being expanded further out is never expanded.
      if (macro *tm = find_macro(t.text); tm && tm->disabled) t.no_expand = true;
    }
    out.push_back(std::move(t));
  }
  if (!out.empty()) out[0].space_before = name.space_before;
  return out;
}

// Removes the quotes and escapes of the _Pragma operand.
std::string destringize(const std::string &s) {
  size_t start = s[0] == 'L' ? 2 : 1;
  std::string out;
  // The bound leaves off the closing quote, and the inner test keeps a backslash just before that
  // quote from swallowing it; "a \"b\"" becomes a "b".
  for (size_t i = start; i + 1 < s.size(); i++) {
    if (s[i] == '\\' && i + 2 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) i++;
    out += s[i];
  }
  return out;
}

std::string trim_blanks(const std::string &s) {
  const char *blanks = " \t\v\f";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

// _Pragma("..."): true with a pragma token in t, false when it yields nothing.
bool pragma_operator(const std::vector<token_list> &args, Token &t) {
  if (args.size() != 1 || args[0].size() != 1 || args[0][0].kind != tok_string) {
    pp_err(t.line, "invalid argument to _Pragma");
    return false;
  }
  std::string text = trim_blanks(destringize(args[0][0].text));
  if (text.empty()) return false;
  t.kind = tok_pragma;
  t.text = text;
  return true;
}

// Expands the call of `m` named by `name`; pushes the result for rescanning.
// True when `name` became a token to deliver (a _Pragma).
bool expand_call(token_source &s, macro &m, Token &name) {
  std::vector<token_list> args;
  if (m.nparams >= 0) {
    if (!collect_arguments(s, m, args)) {
      pp_err(name.line, "unfinished macro call");
      return false;
    }
    if (m.special == special_macro::pragma_op) return pragma_operator(args, name);
    if (!check_argument_count(m, args, name.line)) return false;
  }
  expansion_context c;
  // Must come before m is disabled: the arguments are expanded here while m is still usable, so in
  // f(f(1)) the inner call expands too.
  c.tokens = substitute(m, args, name);
  c.m = &m;
  m.disabled = true;
  s.contexts->push_back(std::move(c));
  return false;
}

}  // namespace

// Delivers the next token after expansion. Apart from _Pragma, a call yields no token itself: its
// result is pushed and the loop goes round, so an empty expansion simply leads on to the next
// token. False means the source is exhausted.
bool expanded_token(token_source &s, Token &t) {
  for (;;) {
    if (!raw_token(s, t)) return false;
    if (t.kind != tok_name || t.no_expand) return true;
    macro *m = find_macro(t.text);
    if (!m || m->special == special_macro::defined) return true;
    if (m->disabled) {
      t.no_expand = true;
      return true;
    }
    if (m->special != special_macro::none && m->special != special_macro::pragma_op) {
      special_value(*m, t);
      return true;
    }
    if (m->nparams >= 0) {
      if (argument_nesting >= MAX_ARGUMENT_NESTING) {
        pp_err(t.line, "expression nested too deeply (%d levels of parentheses)", MAX_ARGUMENT_NESTING);
        return true;
      }
      Token next;
      bool have = raw_token(s, next);
      if (!have || next.kind != tok_lparen) {
        if (have) s.lookahead->push_back(std::move(next));
        return true;
      }
    }
    // The count is raised only while expand_call runs, whose nested expand_list calls come back
    // here; rescanning happens after it has dropped again.
    argument_nesting++;
    bool deliver = expand_call(s, *m, t);
    argument_nesting--;
    if (deliver) return true;
  }
}

token_list expand_list(const token_list &in) {
  std::vector<expansion_context> contexts;
  token_list lookahead;
  token_source s;
  s.list = &in;
  s.contexts = &contexts;
  s.lookahead = &lookahead;
  token_list out;
  Token t;
  while (expanded_token(s, t)) out.push_back(std::move(t));
  // Contexts still open re-enable their macros when the list ends.
  for (expansion_context &c : contexts)
    if (c.m) c.m->disabled = false;
  return out;
}

// White space between two tokens becomes one blank, and space before the first is dropped. Quotes
// and backslashes are escaped only inside string and character tokens, so "a\n" turns into
// "\"a\\n\"". An empty argument gives "".
Token stringify(const token_list &arg, int64_t line) {
  Token t;
  t.kind = tok_string;
  t.line = line;
  t.text.assign(1, '"');
  for (size_t i = 0; i < arg.size(); i++) {
    if (i > 0 && arg[i].space_before) t.text += ' ';
    const char *text = token_text(arg[i]);
    bool literal = arg[i].kind == tok_string || arg[i].kind == tok_char;
    for (const char *p = text; *p; p++) {
      if (literal && (*p == '"' || *p == '\\')) t.text += '\\';
      t.text += *p;
    }
  }
  t.text += '"';
  return t;
}
