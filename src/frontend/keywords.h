// Keywords of the language modes, for rejecting a keyword where an
// identifier is required.
#pragma once

// C89 keywords always; C99 adds _Bool, _Complex, _Imaginary, inline and
// restrict; ecpp adds the C++ keywords.  Defaults: C99 without ecpp.
void set_keyword_mode(bool c99, bool ecpp);

// 1 if `name` is a keyword of the current language mode, else 0.
int is_keyword(const char *name);
