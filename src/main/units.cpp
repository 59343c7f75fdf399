// The run over the inputs: command-line inputs, then the command file; per
// unit the input, its by-products and the hand-over to preprocessor and parser.
#include <sys/stat.h>

#include <cstring>
#include <set>
#include <string>

#include "frontend/token_output.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/settings.h"
#include "main/token_object.h"

unit_state unit;

namespace {

constexpr int CMD_LINE_LENGTH = 1023;

// Files already listed in a dependency line during this run.
std::set<std::string> listed_includes;

bool next_command_file_name(std::string &name) { return drv.cmd && read_command_file_name(drv.cmd, name); }

bool is_directory(FILE *f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

void open_dependency_file(const char *name) {
  const char *depfile = option_text(GO_DEPFILE);
  unit.dep_file = depfile ? open_out(depfile, nullptr) : open_out(name, "dep");
  if (!unit.dep_file) return;
  if (const char *target = option_text(GO_DEPOBJ)) {
    fprintf(unit.dep_file, "%s: %s", target, name);
  } else {
    size_t stem = strcspn(name, ".");
    fprintf(unit.dep_file, "%.*s.o: %s", static_cast<int>(stem), name, name);
  }
}

// Reads the first byte: a zero byte starts a token object.
void recognize_token_object() {
  int c = fgetc(unit.in);
  unit.token_object = c == 0;
  diag_pos.replaying_tokens = unit.token_object;  // replayed tokens have no source lines
  if (unit.token_object)
    check_token_object_header(unit.in);
  else if (c != EOF)
    ungetc(c, unit.in);
}

void run_unit(const char *name) {
  unit.number++;
  if (debug_mask & 1) printf("starting translation-unit <%s>\n", name);
  unit.name = name;
  unit.in = fopen(name, "rb");
  if (unit.in && is_directory(unit.in)) {
    // A directory opens, but reads as an empty file.
    fprintf(stderr, "<%s> is a directory\n", name);
    fclose(unit.in);
    unit.in = nullptr;
  }
  if (!unit.in) error(7, name);
  recognize_token_object();
  if (option_given(GO_DEPS)) open_dependency_file(name);
  if (option_given(GO_E)) unit.e_file = open_out(name, "i");
  if (!unit.token_object && driver_hook.start_source_unit) driver_hook.start_source_unit();

  diag.outside_declaration = true;
  if (cross_module && driver_hook.mark_earlier_unit_variables) driver_hook.mark_earlier_unit_variables();
  if (driver_hook.parse_unit) driver_hook.parse_unit();
  if (cross_module && driver_hook.append_unit_statics) driver_hook.append_unit_statics();

  // There is only one unit outside cross-module mode.
  if (!cross_module) raus();
  bool source = !unit.token_object;
  finish_unit_files();
  if (source && driver_hook.release_source_unit) driver_hook.release_source_unit();
}

}  // namespace

bool read_command_file_name(FILE *cmd, std::string &name) {
  char line[CMD_LINE_LENGTH + 1];
  if (!fgets(line, sizeof line, cmd)) return false;
  char *p = line;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\v') p++;
  if (*p == '"') p++;
  size_t len = strlen(p);
  if (len > 0 && p[len - 1] == '\n') p[--len] = 0;
  if (len > 0 && p[len - 1] == '"') p[--len] = 0;
  name = p;
  return !name.empty();
}

void run_translation_units() {
  for (const char *name : drv.cl.inputs) run_unit(name);
  // Command-file names must outlive their unit: diagnostics and records of
  // later stages may keep pointing at them.
  static std::set<std::string> command_file_names;
  std::string name;
  while (next_command_file_name(name)) run_unit(command_file_names.insert(name).first->c_str());
  if (cross_module) run_cross_module();
}

std::vector<std::string> predefined_macros() {
  std::vector<std::string> macros;
  for (int i = 0; i < target_macro_count(); i++) macros.emplace_back(target_macro(i));
  for (const char *m : {"__KELP__", "__entry=__vattr(\"entry\")", "__str(x)=#x",
                        "__asm(x)=do{static void inline_assembly()=x;inline_assembly();}while(0)",
                        "__regsused(x)=__vattr(\"regused(\"x\")\")",
                        "__varsused(x)=__vattr(\"varused(\"x\")\")",
                        "__varsmodified(x)=__vattr(\"varchanged(\"x\")\")",
                        "__noreturn=__vattr(\"noreturn()\")", "__alwaysreturn=__vattr(\"alwaysreturn()\")",
                        "__nosidefx=__vattr(\"nosidefx()\")", "__stack(x)=__vattr(__str(stack1(x)))",
                        "__stack2(x)=__vattr(__str(stack2(x)))", "__noinline=__vattr(\"noinline()\")"})
    macros.emplace_back(m);
  if (c99_mode || c11_mode) macros.emplace_back("__STDC_VERSION__=199901L");
  if (opt_speed) macros.emplace_back("__OPTSPEED__");
  if (opt_size) macros.emplace_back("__OPTSIZE__");
  return macros;
}

void note_included_file(const char *path, bool quoted) {
  if (!unit.dep_file) return;
  if (!quoted && !option_given(GO_DEPS_FOR_LIBS)) return;
  if (!listed_includes.insert(path).second) return;
  fprintf(unit.dep_file, " %s", path);
}

void finish_unit_files() {
  if (unit.dep_file) {
    fputc('\n', unit.dep_file);
    close_output(unit.dep_file);
  }
  if (unit.e_file) {
    // The flush reports a failure itself, except while the run ends.
    e_file_flush(unit.e_file);
    if (diag.raus_running) {
      fclose(unit.e_file);
      unit.e_file = nullptr;
    }
    close_output(unit.e_file);
  }
  if (unit.in) {
    fclose(unit.in);
    unit.in = nullptr;
  }
}
