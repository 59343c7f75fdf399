// Connects the stages of the run to the driver: the preprocessor, the token
// stream, the parser with function definitions and IC generation; the code
// generator as it arrives.
#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/statements.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "preprocessor/preprocessor.h"

namespace {

// Static data of the unit goes to the run's output file, which is open by
// the time the first unit is parsed.
void parse_source_unit() {
  data_output = drv.out;
  parse_unit();
}

}  // namespace

void connect_front_end_stages() {
  connect_initializer_hooks();
  connect_lowering_hooks();
  connect_scratch_hooks();
  connect_statement_hooks();
  connect_function_definitions();
  connect_data_emission();
  connect_code_generator();
}

void install_compiler_stages() {
  driver_hook.init_preprocessor = pp_stage_init;
  driver_hook.start_source_unit = pp_stage_start_source_unit;
  driver_hook.release_source_unit = pp_stage_release_source_unit;
  driver_hook.parse_unit = parse_source_unit;
  driver_hook.mark_earlier_unit_variables = mark_externals_from_earlier_unit;
  raus_hook.close_all_blocks = close_all_blocks;
  connect_front_end_stages();
}
