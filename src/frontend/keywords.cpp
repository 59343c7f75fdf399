// The keyword tables per language mode.
#include "frontend/keywords.h"

#include <cstring>

namespace {

// Decides whether a name is reserved by searching up to three word tables, with two switches that
// turn the later tables on or off. The C89 table is searched in every mode. The switches are state
// shared by the whole program, so a mode must be set before the names it should affect are tested.
const char *const c89_keywords[] = {
    "auto",   "break",  "case",     "char",   "const",    "continue", "default",  "do",
    "double", "else",   "enum",     "extern", "float",    "for",      "goto",     "if",
    "int",    "long",   "register", "return", "short",    "signed",   "sizeof",   "static",
    "struct", "switch", "typedef",  "union",  "unsigned", "void",     "volatile", "while",
};
const char *const c99_keywords[] = {"_Bool", "_Complex", "_Imaginary", "inline", "restrict"};
const char *const ecpp_keywords[] = {
    "bool",     "catch",    "class",     "const_cast", "delete",           "dynamic_cast", "explicit",
    "export",   "false",    "friend",    "mutable",    "namespace",        "new",          "operator",
    "private",  "protected", "public",   "reinterpret_cast", "static_cast", "template",    "throw",
    "true",     "try",      "typeid",    "typename",   "using",            "virtual",      "wchar_t",
};

bool c99_keywords_on = true;
bool ecpp_keywords_on = false;

// The array size is deduced from the table, so words can be added without keeping a count.
template <size_t N>
bool in_table(const char *const (&table)[N], const char *name) {
  for (const char *k : table)
    if (strcmp(k, name) == 0) return true;
  return false;
}

}  // namespace

// Both switches are replaced on each call; passing false removes words that an earlier call had
// added.
void set_keyword_mode(bool c99, bool ecpp) {
  c99_keywords_on = c99;
  ecpp_keywords_on = ecpp;
}

int is_keyword(const char *name) {
  if (in_table(c89_keywords, name)) return 1;
  if (c99_keywords_on && in_table(c99_keywords, name)) return 1;
  if (ecpp_keywords_on && in_table(ecpp_keywords, name)) return 1;
  return 0;
}
