// The preprocessor's module state, the position record of the diagnostics and
// the reporting entries.
#include <cstdio>
#include <set>

#include "preprocessor/pp_internal.h"

pp_unit_state pp;

namespace {

// File names handed to tokens and diagnostics stay valid for the whole run.
std::set<std::string> &interned_names() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

const char *intern_name(const std::string &name) { return interned_names().insert(name).first->c_str(); }

const char *file_name_of(lexer_file &f) {
  if (!f.interned_name || f.name != f.interned_name) f.interned_name = intern_name(f.name);
  return f.interned_name;
}

void sync_diag_position() {
  diag_pos.includes = pp.frames.empty() ? nullptr : pp.frames.data();
  diag_pos.include_count = static_cast<int>(pp.frames.size());
  diag_pos.input_ended = pp.ended;
  if (pp.files.empty()) return;
  lexer_file &f = current_file();
  diag_pos.pp_line = f.line_copy;
  diag_pos.pp_line_length = f.line_copy_length;
  diag_pos.pp_file = file_name_of(f);
}

bool pp_may_report(const char *text) {
  if (pp.quiet || pp_message_number(text) < 0) return false;
  sync_diag_position();
  return true;
}
