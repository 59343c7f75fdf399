// The preprocessor's stages of the driver's run: global start-up, the start
// of a source unit with its -I/-D arguments and predefined macros, and its
// release.
#include "main/driver.h"
#include "main/misra.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"

void pp_stage_init() {
  pp_init_globals();
  pp_set_include_hook(note_included_file);
}

// MISRA checking is off while the command-line and predefined macros are set up.
void pp_stage_start_source_unit() {
  bool misra_checking = misra.checking;
  misra.checking = false;
  pp_start_unit(unit.in, unit.name, pp_features);
  for (const char *arg : drv.cl.preprocessor) {
    if (arg[1] == 'I')
      add_include_dir(arg + 2);
    else
      define_from_text(arg + 2);
  }
  for (const std::string &m : predefined_macros()) define_from_text(m.c_str());
  misra.checking = misra_checking;
}

void pp_stage_release_source_unit() { pp_release_unit(); }
