// Output files of the run against its inputs: no output may replace an input,
// and a failed write or close of an output is an error.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "main/diag.h"
#include "main/driver.h"

namespace {

constexpr int MSG_OUTPUT_FAILED = 257;  // "could not flush output (disk full ?)"

// Names of a regular command file, read once ahead of the run so that no
// output opened at start-up can replace one of them.  A pipe or device
// cannot be read twice and is left alone.
std::vector<std::string> command_file_inputs() {
  std::vector<std::string> names;
  const char *cmd = option_text(GO_CMD);
  struct stat st;
  if (!cmd || stat(cmd, &st) != 0 || !S_ISREG(st.st_mode)) return names;
  names.emplace_back(cmd);  // the command file is an input itself
  FILE *f = fopen(cmd, "r");
  if (!f) return names;
  std::string name;
  while (read_command_file_name(f, name)) names.push_back(name);
  fclose(f);
  return names;
}

// The same file: by device and inode when both exist (so "./a.c", "a.c" and a
// link to it match), by spelling when neither does (the output would create
// the input).  Only a regular file can be destroyed by an output.
bool same_file(const std::string &output, const std::string &input) {
  struct stat out_st, in_st;
  bool out_exists = stat(output.c_str(), &out_st) == 0;
  bool in_exists = stat(input.c_str(), &in_st) == 0;
  if (out_exists && in_exists)
    return S_ISREG(out_st.st_mode) && out_st.st_dev == in_st.st_dev && out_st.st_ino == in_st.st_ino;
  if (out_exists || in_exists) return false;
  namespace fs = std::filesystem;
  return fs::path(output).lexically_normal() == fs::path(input).lexically_normal();
}

bool names_an_input(const std::string &path) {
  static const std::vector<std::string> listed = command_file_inputs();
  for (const char *input : drv.cl.inputs)
    if (same_file(path, input)) return true;
  for (const std::string &input : listed)
    if (same_file(path, input)) return true;
  // An input of the command file that is being compiled now.
  return unit.name && same_file(path, unit.name);
}

}  // namespace

void refuse_output_over_input(const std::string &path) {
  if (!names_an_input(path)) return;
  fprintf(stderr, "Couldn't open <%s> for output: it is an input file!\n", path.c_str());
  std::exit(1);
}

bool close_output(FILE *&f) {
  if (!f) return true;
  bool ok = !ferror(f);
  ok = fclose(f) == 0 && ok;
  f = nullptr;
  if (!ok) error(MSG_OUTPUT_FAILED);
  return ok;
}
