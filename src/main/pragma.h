// #pragma handling: optimization and warning pragmas, header nesting, the
// function_info pragmas (pfi, finfo, fi_*), printf/scanf-like marks,
// only-inline, structure packing, and the hand-off of everything else to the
// code generator.
#pragma once
#include <cstdint>

struct function_info;

// Handles one pragma; `text` is what follows "#pragma" (install with
// set_pragma_handler of the token stream).  Variable names are looked up
// through fi_hook (main/function_info.h): the fi_ pragmas at file scope
// (external identifiers and file-level statics), the others among all
// visible names.
void handle_pragma(const char *text);

// ---- state the front end and optimizer read -------------------------------------
// Current structure packing value (0: natural alignment).
int64_t pack_alignment();
// Depth of begin_header/end_header nesting (may go below 0 on unbalanced pragmas).
int header_nesting();
// Inline pragma state: 0 before any only-inline, 1 after "on", 2 after anything else.
int inline_pragma_state();
// Record that the fi_* pragmas change (nullptr: none).
function_info *current_pragma_fi();

constexpr int PACK_STACK_SIZE = 128;
int pack_stack_depth();

// Puts the state above back to its start (a new run; unit tests).  Records are
// owned by their variables and are not freed.
void pragma_state_reset();
