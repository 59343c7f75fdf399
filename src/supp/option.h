// The record form of command-line options, shared by the driver's generic
// table and the code generator's own table.
#pragma once
#include <cstdint>

enum option_kind : int {
  OPT_GIVEN = 1,    // given on this command line (set by the parser)
  OPT_TEXT = 2,     // takes a text value
  OPT_NUMBER = 4,   // takes a decimal number
  OPT_HANDLER = 8,  // handled by a function; the value slot holds the handler
};

using option_handler = void (*)(const char *text_after_name);

union option_value {
  int64_t number;
  const char *text;
  option_handler handler;
};

struct option_desc {
  const char *name;  // empty text: a slot that never matches
  int kind;          // option_kind bits
  option_value value;
};
