// Connects the stages of the run to the driver: the preprocessor and the
// token stream now; the parser, optimizer and code generator as they arrive.
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "main/driver.h"
#include "preprocessor/preprocessor.h"

void install_compiler_stages() {
  driver_hook.init_preprocessor = pp_stage_init;
  driver_hook.start_source_unit = pp_stage_start_source_unit;
  driver_hook.release_source_unit = pp_stage_release_source_unit;
  // Until the parser exists every token of the unit is pulled through the
  // stream, which writes the E file and the token object on the way.
  driver_hook.parse_unit = drain_unit_tokens;
  driver_hook.mark_earlier_unit_variables = mark_externals_from_earlier_unit;
  raus_hook.close_all_blocks = close_all_blocks;
}
