// Connects the stages of the run to the driver: the preprocessor and the
// token stream now; the parser, optimizer and code generator as they arrive.
#include "frontend/token_stream.h"
#include "main/driver.h"
#include "preprocessor/preprocessor.h"

void install_compiler_stages() {
  driver_hook.init_preprocessor = pp_stage_init;
  driver_hook.start_source_unit = pp_stage_start_source_unit;
  driver_hook.release_source_unit = pp_stage_release_source_unit;
  // Until the parser exists every token of the unit is pulled through the
  // stream, which writes the E file and the token object on the way.
  driver_hook.parse_unit = drain_unit_tokens;
}
