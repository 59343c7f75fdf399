// The compiler with the declaration parser as its parse stage: runs the
// driver, preprocessor and parser on the command line's input exactly as the
// compiler does (use -quiet -noasm), so that the file-based cases see the
// real diagnostics and exit status.
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/type_expr.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/options.h"

int main(int argc, char **argv) {
  install_compiler_stages();
  driver_hook.parse_unit = parse_unit;
  raus_hook.close_all_blocks = close_all_blocks;
  symbol_hook.free_clist = free_clist;
  // Initializers reach the expression modules through their hooks.
  init_hooks.parse = assignment_expression;
  init_hooks.type_tree = typing_type_tree;
  init_hooks.check_assignment = typing_check_assignment;
  init_hooks.constant_value = typing_constant_value;
  init_hooks.address_constant = typing_address_constant;
  init_hooks.type_of = typing_type_of;
  init_hooks.free_tree = free_expression;
  int64_t hash_size = 1000;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("-hash-size=", 0) == 0) hash_size = std::stoll(argv[i] + 11);
  init_external_identifiers(hash_size);
  compiler_main(argc, argv);
}
