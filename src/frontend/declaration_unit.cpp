// The parser's top level: external declarations one after another.
#include "frontend/declaration.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "main/diag.h"
#include "main/pragma.h"

using namespace decl_detail;

void parse_external_declarations() {
  for (;;) {
    diag.outside_declaration = true;
    skip_white();
    if (end_of_input) break;
    // A bare identifier starts a declaration whose type defaults to int.
    if (starts_declaration(true) || at_identifier()) {
      diag.outside_declaration = false;
      declaration(DECL_EXTERNAL);
      continue;
    }
    error(369);
    next_token();
  }
  diag.outside_declaration = true;
}

void parse_unit() {
  token_stream_start_driver_unit();
  set_pragma_handler(handle_pragma);
  next_token();
  skip_white();  // leading pragmas come before the file scope
  enter_file_scope();
  parse_external_declarations();
}
