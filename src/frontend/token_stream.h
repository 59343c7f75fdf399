// The parser's token stream: tokens from the preprocessor or replayed from a
// token object, one-token push-back, pragma hand-over, identifier copies, and
// the by-products written on the way (token objects, preprocessed text).
#pragma once
#include <cstdint>
#include <cstdio>

#include "preprocessor/preprocessor.h"

// ---- state the parser reads -------------------------------------------------------
extern Token current_token;
extern int64_t current_token_line;
extern const char *current_token_file;  // kept for the rest of the run
extern bool end_of_input;

constexpr int IDENTIFIER_BUFFER_SIZE = 512;
constexpr int SIGNIFICANT_IDENTIFIER_LENGTH = IDENTIFIER_BUFFER_SIZE - 1;
extern char identifier_buffer[IDENTIFIER_BUFFER_SIZE];

// ---- per unit ---------------------------------------------------------------------
// Resets the token state for a unit.  `replay`: a token object whose header
// has been checked (tokens come from it instead of the preprocessor);
// `replay_name` names it in positions.  `e_file`: preprocessed text output or
// nullptr.  `wpo_out`: the token object being written (the run's output file
// with its header already written) or nullptr.
void token_stream_start_unit(FILE *replay, const char *replay_name, FILE *e_file, FILE *wpo_out);

// The same for the driver's current unit: replay when it is a token object,
// its E file, and the run's output with -wpo.
void token_stream_start_driver_unit();

// Pulls every token of the unit through the stream (with its E and token
// object output) without parsing; a parse_unit stage until a parser exists.
void drain_unit_tokens();

// ---- the parser's operations ------------------------------------------------------
// Makes the next token current.  At the end of input: returns between external
// declarations, ends the run through raus() inside one.
void next_token();

// Skips white space, newlines, comments and the no-space placeholder, hands
// pragma texts to the pragma handler; stops at another token or the end.
void skip_white();

// The pragma handling of the front end; pragmas are dropped while none is set.
using pragma_handler_fn = void (*)(const char *text);
void set_pragma_handler(pragma_handler_fn handler);

// Copies the current token (text duplicated).
void save_token(Token &copy);
// Makes a saved token current; the next next_token() returns the token that
// was current before.  A second push-back before a fetch is an internal error.
void push_back(const Token &copy);

// Copies the current identifier into `buffer` (IDENTIFIER_BUFFER_SIZE bytes),
// cut to 511 characters with a warning; with `check`, a keyword is an error.
void copy_identifier(char *buffer, bool check);
