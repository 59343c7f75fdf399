// Module names shown by internal errors: the folder of the source file under
// src/ plus ".c"; the code generators under src/machines/<target>/ are one
// module each, "machines/<target>/machine.c".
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

}  // namespace

const char *module_of_path(const char *path) {
  std::string_view rest = below_src(path ? path : "");
  if (rest.starts_with("machines/")) {
    size_t end = rest.find('/', 9);
    if (end != std::string_view::npos) return keep(std::string(rest.substr(0, end)) + "/machine.c");
  }
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return keep(std::string(stem(rest)) + ".c");
  return keep(std::string(rest.substr(0, slash)) + ".c");
}
