/* ctype.h: character classes of the "C" locale (ASCII; bytes 128-255 are in no class).
   The macros read one table, indexed by the character plus one, so that EOF (-1)
   has an entry; each evaluates its argument once. The functions exist as well. */
#ifndef _CTYPE_H
#define _CTYPE_H

#define _CT_UPPER  0x01
#define _CT_LOWER  0x02
#define _CT_DIGIT  0x04
#define _CT_SPACE  0x08 /* space, \t \n \v \f \r */
#define _CT_PUNCT  0x10
#define _CT_CNTRL  0x20
#define _CT_XDIGIT 0x40 /* a-f and A-F (the digits have _CT_DIGIT) */
#define _CT_BLANKP 0x80 /* the space character itself: printable, not graphic */

extern const unsigned char __ctype[257];

int isalnum(int c);
int isalpha(int c);
int isblank(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int tolower(int c);
int toupper(int c);

#define __ctype_is(c, bits) (__ctype[(c) + 1] & (bits))
#define isalnum(c)  __ctype_is(c, _CT_UPPER | _CT_LOWER | _CT_DIGIT)
#define isalpha(c)  __ctype_is(c, _CT_UPPER | _CT_LOWER)
#define iscntrl(c)  __ctype_is(c, _CT_CNTRL)
#define isdigit(c)  __ctype_is(c, _CT_DIGIT)
#define isgraph(c)  __ctype_is(c, _CT_UPPER | _CT_LOWER | _CT_DIGIT | _CT_PUNCT)
#define islower(c)  __ctype_is(c, _CT_LOWER)
#define isprint(c)  __ctype_is(c, _CT_UPPER | _CT_LOWER | _CT_DIGIT | _CT_PUNCT | _CT_BLANKP)
#define ispunct(c)  __ctype_is(c, _CT_PUNCT)
#define isspace(c)  __ctype_is(c, _CT_SPACE)
#define isupper(c)  __ctype_is(c, _CT_UPPER)
#define isxdigit(c) __ctype_is(c, _CT_DIGIT | _CT_XDIGIT)

#endif
