/* The character classes of ctype.h: one byte of class bits per character, from
   EOF (-1) at index 0 to 255 at index 256; bytes 128-255 belong to no class. */
#include <ctype.h>

#define U _CT_UPPER
#define L _CT_LOWER
#define D _CT_DIGIT
#define S _CT_SPACE
#define P _CT_PUNCT
#define C _CT_CNTRL
#define X _CT_XDIGIT
#define B _CT_BLANKP

/* After the EOF entry each row covers eight characters: 'A' (65) is read at index 66, the second
   entry of the ninth row, U|X. The initializer stops at character 127, so the language zero-fills
   the other 128 entries. */
const unsigned char __ctype[257] = {
    0, /* EOF */
    C, C, C, C, C, C, C, C,
    C, S|C, S|C, S|C, S|C, S|C, C, C,
    C, C, C, C, C, C, C, C,
    C, C, C, C, C, C, C, C,
    S|B, P, P, P, P, P, P, P,
    P, P, P, P, P, P, P, P,
    D, D, D, D, D, D, D, D,
    D, D, P, P, P, P, P, P,
    P, U|X, U|X, U|X, U|X, U|X, U|X, U,
    U, U, U, U, U, U, U, U,
    U, U, U, U, U, U, U, U,
    U, U, U, P, P, P, P, P,
    P, L|X, L|X, L|X, L|X, L|X, L|X, L,
    L, L, L, L, L, L, L, L,
    L, L, L, L, L, L, L, L,
    L, L, L, P, P, P, P, C,
};

#undef isalnum
#undef isalpha
#undef iscntrl
#undef isdigit
#undef isgraph
#undef islower
#undef isprint
#undef ispunct
#undef isspace
#undef isupper
#undef isxdigit

/* The #undefs above keep these names from expanding as macros here. The result is the masked bits,
   not 1: isdigit('7') gives 4. c must be -1 to 255, or the index leaves the table. */
int isalnum(int c) { return __ctype_is(c, U | L | D); }
int isalpha(int c) { return __ctype_is(c, U | L); }
int iscntrl(int c) { return __ctype_is(c, C); }
int isdigit(int c) { return __ctype_is(c, D); }
int isgraph(int c) { return __ctype_is(c, U | L | D | P); }
int islower(int c) { return __ctype_is(c, L); }
int isprint(int c) { return __ctype_is(c, U | L | D | P | B); }
int ispunct(int c) { return __ctype_is(c, P); }
int isspace(int c) { return __ctype_is(c, S); }
int isupper(int c) { return __ctype_is(c, U); }
int isxdigit(int c) { return __ctype_is(c, D | X); }

/* No class bit fits: _CT_SPACE also covers newline, _CT_BLANKP leaves out tab. */
int isblank(int c)
{
    return c == ' ' || c == '\t';
}

/* Compares ranges instead of indexing the table, so it accepts any int; EOF and non-letters come
   back unchanged. */
int tolower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int toupper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
