// The include stack and the include search, shared by the directive
// processor and the unit's start and end.
#pragma once
#include <cstdint>

#include "preprocessor/pp_internal.h"

// #include / #include_next on the rest of the current line.
void include_directive(lexer_file &f, int64_t line, bool next);
// End of the current file: checks its groups, keeps its guard, pops it.
// False when the main file ended (the end of input).
bool leave_file();
// Forgets both found-file caches.
void include_caches_reset();
// Clears the directive processor's queued tokens.
void reset_directive_state();
