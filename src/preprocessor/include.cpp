// #include and #include_next: the file name, the search, the found-file
// caches with the include-guard shortcut, and entering and leaving files.
#include <cstring>

#include "preprocessor/pp_include.h"

namespace {

// Opens the files named by include directives and keeps the stack of open files. include_directive
// reads the name, tries the directory of the including file for quoted names, then the include
// directories, and enter_file pushes the file found; leave_file undoes that at its end. Two caches
// remember where a name was found. leave_file also stores the file's include guard in its cache
// entry, and a later include of the same entry is skipped while that macro is defined. The entries
// must therefore outlive the files opened from them.
constexpr int CACHE_BUCKETS = 128;

struct include_cache {
  include_cache_entry *buckets[CACHE_BUCKETS] = {};
};
// Names found next to the including file (keyed by the candidate path, since
// the same name means another file in another directory) and names found
// through the include directories (keyed by name and first directory).
include_cache local_cache, dir_cache;

unsigned bucket_of(const std::string &key) {
  unsigned h = 5381;
  for (unsigned char c : key) h = h * 33 + c;
  return h % CACHE_BUCKETS;
}

include_cache_entry *cache_find(include_cache &c, const std::string &key) {
  for (include_cache_entry *e = c.buckets[bucket_of(key)]; e; e = e->next)
    if (e->key == key) return e;
  return nullptr;
}

// Puts the new entry at the head of its bucket without looking for a duplicate; callers have
// searched for the key first. The guard starts out empty and is filled in by leave_file.
include_cache_entry *cache_add(include_cache &c, const std::string &key, const std::string &path, int dir) {
  include_cache_entry *e = new include_cache_entry{key, path, dir, "", nullptr};
  unsigned b = bucket_of(key);
  e->next = c.buckets[b];
  c.buckets[b] = e;
  return e;
}

void cache_clear(include_cache &c) {
  for (include_cache_entry *&b : c.buckets) {
    while (b) {
      include_cache_entry *next = b->next;
      delete b;
      b = next;
    }
  }
}

FILE *open_candidate(const std::string &path) {
  if (pp.file_opener) return pp.file_opener(path.c_str());
  return fopen(path.c_str(), "rb");
}

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

struct include_name {
  std::string name;
  bool quoted = false;
};

// Reads "name" or <name> directly, or else expands the line.  False after an
// error (reported; the line is consumed).
bool read_include_name(lexer_file &f, int64_t line, include_name &out) {
  int c = next_char(f);
  while (is_blank(c)) c = next_char(f);
  if (c == '"' || c == '<') {
    int close = c == '"' ? '"' : '>';
    out.quoted = c == '"';
    for (;;) {
      int d = next_char(f);
      if (d == '\n' || d == EOF) {
        pp_err(line, "invalid '#include'");
        return false;
      }
      if (d == close) break;
      out.name += static_cast<char>(d);
    }
    token_list rest;
    read_line_tokens(f, rest);
    if (!rest.empty()) pp_warn_standard(line, "trailing garbage in #include");
    return true;
  }
  // The first character is part of the first token, so it goes back before the line is read.
  unget_char(f, c);
  token_list raw;
  read_line_tokens(f, raw);
  if (raw.empty()) {
    pp_err(line, "invalid '#include'");
    return false;
  }
  token_list tokens = expand_list(raw);
  size_t used = 0;
  if (!tokens.empty() && tokens[0].kind == tok_string) {
    const std::string &s = tokens[0].text;
    size_t start = 1;
    if (s[0] == 'L') {
      pp_warn_standard(line, "wide string for #include");
      start = 2;
    }
    // Cuts off the quotes: L"a.h" has 6 characters, and 6 - 2 - 1 = 3 are kept from position 2.
    // Escapes are left as they are.
    out.name = s.substr(start, s.size() - start - 1);
    out.quoted = true;
    used = 1;
  } else if (!tokens.empty() && tokens[0].kind == tok_lt) {
    size_t i = 1;
    while (i < tokens.size() && tokens[i].kind != tok_gt) out.name += token_text(tokens[i++]);
    if (i >= tokens.size()) {
      pp_err(line, "macro expansion did not produce a valid filename for #include");
      return false;
    }
    pp_warn_extra(line, "reconstruction of <foo> in #include");
    used = i + 1;
  } else {
    pp_err(line, "macro expansion did not produce a valid filename for #include");
    return false;
  }
  if (used < tokens.size()) pp_warn_standard(line, "trailing garbage in #include");
  return true;
}

struct found_file {
  FILE *in = nullptr;
  include_cache_entry *entry = nullptr;
};

// Opens a cached entry again; a guarded one whose macro is defined needs
// nothing (skip set).
bool use_entry(include_cache_entry *e, found_file &found, bool &skip) {
  // The file is not opened in this case and found stays empty, so the caller has to test skip
  // before using it.
  if (!e->guard.empty() && find_macro(e->guard)) {
    skip = true;
    return true;
  }
  found.in = open_candidate(e->path);
  found.entry = e;
  return found.in != nullptr;
}

bool search_next_to_file(const lexer_file &f, const std::string &name, found_file &found, bool &skip) {
  // The directory of the file itself: a #line name is only what diagnostics show.
  const std::string &base = f.real_path;
  size_t slash = base.rfind('/');
  // From src/a/b.c the name x.h becomes src/a/x.h; an absolute name, or a base without a slash,
  // leaves the name as it is.
  std::string candidate = slash != std::string::npos && name[0] != '/' ? base.substr(0, slash + 1) + name : name;
  if (include_cache_entry *e = cache_find(local_cache, candidate)) return use_entry(e, found, skip);
  FILE *in = open_candidate(candidate);
  if (!in) return false;
  found.in = in;
  found.entry = cache_add(local_cache, candidate, candidate, -1);
  return true;
}

bool search_directories(const std::string &name, int first, found_file &found, bool &skip) {
  // The starting directory is part of the key because #include_next may pass over an earlier
  // match: x.h searched from directory 2 is stored apart from x.h searched from 0.
  std::string key = name + '\n' + std::to_string(first);
  if (include_cache_entry *e = cache_find(dir_cache, key)) return use_entry(e, found, skip);
  if (name[0] == '/') {
    FILE *in = open_candidate(name);
    if (!in) return false;
    found.in = in;
    found.entry = cache_add(dir_cache, key, name, -1);
    return true;
  }
  for (size_t d = first; d < pp.include_dirs.size(); d++) {
    std::string candidate = pp.include_dirs[d] + "/" + name;
    if (FILE *in = open_candidate(candidate)) {
      found.in = in;
      found.entry = cache_add(dir_cache, key, candidate, static_cast<int>(d));
      return true;
    }
  }
  return false;
}

// The frame and the file are pushed as a pair, and leave_file pops them as one. The position for
// diagnostics is synchronised before the hook runs.
void enter_file(lexer_file &including, int64_t line, const include_name &inc, const found_file &found) {
  pp.frames.push_back({file_name_of(including), static_cast<long>(line)});
  auto f = std::make_unique<lexer_file>();
  lexer_open_file(*f, found.in);
  f->name = inc.name;
  f->opened_path = found.entry->path;
  f->real_path = found.entry->path;
  f->include_dir_index = found.entry->dir_index;
  f->include_line = line;
  f->cache_entry = found.entry;
  pp.files.push_back(std::move(f));
  sync_diag_position();
  if (pp.include_hook) pp.include_hook(found.entry->path.c_str(), inc.quoted);
}

}  // namespace

void include_directive(lexer_file &f, int64_t line, bool next) {
  include_name inc;
  if (!read_include_name(f, line, inc)) return;
  if (inc.name.empty()) {
    pp_err(line, "file '%s' not found", inc.name.c_str());
    return;
  }
  if (static_cast<int>(pp.files.size()) - 1 >= MAX_INCLUDE_DEPTH) {
    pp_err(line, "too many nested includes");
    return;
  }
  found_file found;
  bool skip = false;
  bool ok = false;
  if (next) {
    // The search goes on behind the directory that supplied this file: index 2 starts at 3. A file
    // not found through a directory has -1 and starts at 0.
    int first = f.include_dir_index >= 0 ? f.include_dir_index + 1 : 0;
    ok = search_directories(inc.name, first, found, skip);
  } else {
    if (inc.quoted) ok = search_next_to_file(f, inc.name, found, skip);
    if (!ok && !skip) ok = search_directories(inc.name, 0, found, skip);
  }
  if (skip) return;
  if (!ok) {
    pp_err(line, "file '%s' not found", inc.name.c_str());
    return;
  }
  enter_file(f, line, inc, found);
}

// Returns true when reading goes on in the including file. The last file is not popped: it stays
// current and its stream is not closed here, while pp.ended records that the input is used up.
bool leave_file() {
  lexer_file &f = current_file();
  if (!f.groups.empty()) {
    pp_err(f.line, "unterminated #if construction (depth %ld)", static_cast<long>(f.groups.size()));
    f.groups.clear();
  }
  if (f.guard == guard_watch::closed && f.cache_entry) f.cache_entry->guard = f.guard_name;
  if (pp.files.size() == 1) {
    pp.ended = true;
    sync_diag_position();
    return false;
  }
  if (f.in) fclose(f.in);
  pp.files.pop_back();
  pp.frames.pop_back();
  sync_diag_position();
  return true;
}

// leave_file writes through cache_entry, so this must not run while a file opened from the caches
// is still on the stack.
void include_caches_reset() {
  cache_clear(local_cache);
  cache_clear(dir_cache);
}
