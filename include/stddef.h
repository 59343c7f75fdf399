/* stddef.h: the common definitions.
   size_t is the type of sizeof: unsigned int, unsigned long in the huge model.
   ptrdiff_t is the type of a pointer difference: int for the 2-byte near pointers of
   the tiny model, long for the far and huge pointers of the large and huge models.
   wchar_t is a 16-bit unsigned type: a wide character constant L'c' has that type, and a
   wide string literal L"..." is an array of wchar_t holding whole 16-bit characters. */
#ifndef _STDDEF_H
#define _STDDEF_H

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
#ifdef __SIZE_T_LONG
typedef unsigned long size_t;
#else
typedef unsigned int size_t;
#endif
#endif

#ifndef _PTRDIFF_T_DEFINED
#define _PTRDIFF_T_DEFINED
#ifdef __MNEAR
typedef int ptrdiff_t;
#else
typedef long ptrdiff_t;
#endif
#endif

#ifndef _WCHAR_T_DEFINED
#define _WCHAR_T_DEFINED
typedef unsigned short wchar_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

#define offsetof(type, member) __offsetof(type, member)

#endif
