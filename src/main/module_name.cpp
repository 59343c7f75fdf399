// Module names shown by internal errors.  A file whose name is a module name,
// or begins with one followed by '_' (src/opt/cse.cpp, src/frontend/
// type_expr_fold.cpp), reports that module; any other file reports the folder
// it lies in under src/.  The code generators under src/machines/<target>/
// are one module each, "machines/<target>/machine.c".  The name always gets
// ".c".
#include <set>
#include <string>
#include <string_view>

#include "main/diag.h"

namespace {

// The names live until the end of the run; a set keeps each one once.
const char *keep(std::string name) {
  static std::set<std::string> names;
  return names.insert(std::move(name)).first->c_str();
}

// The path below src/; a file outside src/ is a module of its own.
std::string_view below_src(std::string_view path) {
  size_t at = path.rfind("/src/");
  if (at != std::string_view::npos) return path.substr(at + 5);
  if (path.starts_with("src/")) return path.substr(4);
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view stem(std::string_view file) {
  size_t slash = file.rfind('/');
  if (slash != std::string_view::npos) file = file.substr(slash + 1);
  return file.substr(0, file.find('.'));
}

// Modules that share a folder with others.
constexpr std::string_view named_modules[] = {
    "declaration", "parse_expr", "type_expr", "statements", "opt", "flow", "av", "rd",
    "cse", "cp", "loop", "alias", "regs", "inline",
};

std::string_view named_module(std::string_view file_stem) {
  std::string_view best;
  for (std::string_view name : named_modules) {
    bool match = file_stem == name ||
                 (file_stem.starts_with(name) && file_stem.size() > name.size() && file_stem[name.size()] == '_');
    if (match && name.size() > best.size()) best = name;
  }
  return best;
}

}  // namespace

const char *module_of_path(const char *path) {
  std::string_view rest = below_src(path ? path : "");
  if (rest.starts_with("machines/")) {
    size_t end = rest.find('/', 9);
    if (end != std::string_view::npos) return keep(std::string(rest.substr(0, end)) + "/machine.c");
  }
  std::string_view named = named_module(stem(rest));
  if (!named.empty()) return keep(std::string(named) + ".c");
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return keep(std::string(stem(rest)) + ".c");
  return keep(std::string(rest.substr(0, slash)) + ".c");
}
