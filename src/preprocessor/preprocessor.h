// The C preprocessor: lexer, directives, macro expansion and the include
// stack.  The driver starts one unit per source file and pulls the surviving
// tokens one at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- token kinds --------------------------------------------------------------
// The numbers are part of the token object format and compared by the parser.
enum token_kind : int32_t {
  tok_space = 0,
  tok_newline = 1,
  tok_comment = 2,
  tok_number = 3,
  tok_name = 4,
  tok_bunch = 5,
  tok_pragma = 6,
  tok_context = 7,
  tok_string = 8,
  tok_char = 9,
  tok_slash = 10,        // /
  tok_slash_eq = 11,     // /=
  tok_minus = 12,        // -
  tok_minus_minus = 13,  // --
  tok_minus_eq = 14,     // -=
  tok_arrow = 15,        // ->
  tok_plus = 16,         // +
  tok_plus_plus = 17,    // ++
  tok_plus_eq = 18,      // +=
  tok_lt = 19,           // <
  tok_le = 20,           // <=
  tok_shl = 21,          // <<
  tok_shl_eq = 22,       // <<=
  tok_gt = 23,           // >
  tok_ge = 24,           // >=
  tok_shr = 25,          // >>
  tok_shr_eq = 26,       // >>=
  tok_assign = 27,       // =
  tok_eq = 28,           // ==
  tok_tilde = 29,        // ~
  tok_ne = 30,           // !=
  tok_and = 31,          // &
  tok_and_and = 32,      // &&
  tok_and_eq = 33,       // &=
  tok_or = 34,           // |
  tok_or_or = 35,        // ||
  tok_or_eq = 36,        // |=
  tok_percent = 37,      // %
  tok_percent_eq = 38,   // %=
  tok_star = 39,         // *
  tok_star_eq = 40,      // *=
  tok_caret = 41,        // ^
  tok_caret_eq = 42,     // ^=
  tok_not = 43,          // !
  tok_tilde_eq = 44,     // ~=
  tok_lbrace = 45,       // {
  tok_rbrace = 46,       // }
  tok_lbracket = 47,     // [
  tok_rbracket = 48,     // ]
  tok_lparen = 49,       // (
  tok_rparen = 50,       // )
  tok_comma = 51,        // ,
  tok_question = 52,     // ?
  tok_semicolon = 53,    // ;
  tok_colon = 54,        // :
  tok_dot = 55,          // .
  tok_ellipsis = 56,     // ...
  tok_sharp = 57,        // #
  tok_dsharp = 58,       // ##
  tok_no_space = 59,
  tok_marker = 60,       // never a token; placemarker while pasting
  tok_dig_lbracket = 61, // <:
  tok_dig_rbracket = 62, // :>
  tok_dig_lbrace = 63,   // <%
  tok_dig_rbrace = 64,   // %>
  tok_dig_sharp = 65,    // %:
  tok_dig_dsharp = 66,   // %:%:
  // Only inside the preprocessor.
  tok_macro_arg = 69,
  tok_unary_plus = 512,
  tok_unary_minus = 513,
};

constexpr int TOKEN_KIND_LIMIT = 67;  // kinds 0..66 have a spelling

struct Token {
  int32_t kind = tok_space;
  int64_t line = 0;
  std::string text;  // kinds 3 to 9 only
  // Where the token came from (an interned name that lives for the run); the
  // preprocessed text file and the parser's current file use it.
  const char *file = nullptr;
  bool space_before = false;  // white space preceded it (for # and #define)
  bool no_expand = false;     // a name that may never be expanded again
};

inline bool kind_has_text(int kind) { return kind >= tok_number && kind <= tok_char; }

// Spelling of a kind without own text (operators, placeholders).
const char *kind_spelling(int kind);
// The token's own text for kinds 3 to 9, the spelling of its kind otherwise.
const char *token_text(const Token &t);
// Digraph kinds 61..66 become the kinds of the tokens they stand for.
int front_end_kind(int kind);

// ---- feature word ---------------------------------------------------------------
// Bits of the feature word the driver composes from the options.
enum pp_feature : int {
  PPF_STANDARD_WARNINGS = 0x1,
  PPF_EXTRA_WARNINGS = 0x2,
  PPF_TRIGRAPH_WARNINGS = 0x4,
  PPF_PRAGMA_TOKENS = 0x8,
  PPF_LINE_COMMENTS = 0x100,
  PPF_VARIADIC_MACROS = 0x2000,
  PPF_TRIGRAPHS = 0x8000,
  PPF_TOKEN_MODE = 0x10000,
  PPF_LINE_COPY = 0x40000,
};

// ---- the driver's interface -------------------------------------------------------
// Once per run: the macro table and the date and time strings of __DATE__,
// __TIME__ and __AMIGADATE__.
void pp_init_globals();

// Starts a unit on an open source file (read from its current position) named
// `name` on the command line.  The previous unit must have been released.
void pp_start_unit(FILE *in, const char *name, int features);
// The same on text in memory (tests, fuzzing); the text is copied.
void pp_start_unit_text(const char *text, size_t length, const char *name, int features);

// -I: appended to the include directories of the unit.
void add_include_dir(const char *path);

// -D and the predefined macros: "NAME" or "NAME=VALUE".
void define_from_text(const char *text);

// Called with the opened path of every file the unit enters by #include and
// whether its name was written in quotes.
using include_hook_fn = void (*)(const char *path, bool quoted);
void pp_set_include_hook(include_hook_fn hook);

// Opens an include candidate for reading (nullptr: not there).  fopen by
// default; tests and the fuzz target serve files from memory.
using file_opener_fn = FILE *(*)(const char *path);
void pp_set_file_opener(file_opener_fn opener);

// Next token for the front end (white space, comments and newlines dropped,
// digraphs mapped).  False at the end of the main file.
bool pp_next_token(Token &t);

// Current file name (for diagnostics and the parser's current token file).
const char *pp_current_file();

// Closes every file of the unit and forgets its macros, include directories
// and caches.
void pp_release_unit();

// ---- the driver's stages ------------------------------------------------------------
// For driver_hook.init_preprocessor, start_source_unit and release_source_unit:
// start-up (with the dependency hook note_included_file), a source unit on
// unit.in with pp_features, the -I/-D arguments in command-line order and
// predefined_macros(), and the release.
void pp_stage_init();
void pp_stage_start_source_unit();
void pp_stage_release_source_unit();
