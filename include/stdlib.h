/* stdlib.h: general utilities.
   malloc and friends manage the free memory after the program (the heap bounds of
   the image; in the tiny model the rest of bank 0 after the bss). In the large model
   no block crosses a bank boundary, so a block holds at most 65536 bytes less a few.
   exit runs the atexit functions, newest first, and ends the program through the
   host; abort ends it at once with status 134. getenv finds no variable, system
   has no command processor, and the multibyte functions are those of the "C"
   locale (one byte per character). */
#ifndef _STDLIB_H
#define _STDLIB_H

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
#ifdef __SIZE_T_LONG
typedef unsigned long size_t;
#else
typedef unsigned int size_t;
#endif
#endif

#ifndef _WCHAR_T_DEFINED
#define _WCHAR_T_DEFINED
typedef unsigned short wchar_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX     32767
#define MB_CUR_MAX   1

typedef struct { int quot; int rem; } div_t;
typedef struct { long quot; long rem; } ldiv_t;

int abs(int j);
long labs(long j);
div_t div(int numer, int denom);
ldiv_t ldiv(long numer, long denom);

int atoi(const char *s);
long atol(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
double strtod(const char *s, char **end);
double atof(const char *s);

void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *));

int rand(void);
void srand(unsigned int seed);

void *malloc(size_t size);
void *calloc(size_t count, size_t size);
void *realloc(void *block, size_t size);
void free(void *block);

void exit(int status);
void abort(void);
int atexit(void (*function)(void));
char *getenv(const char *name);
int system(const char *command);

int mblen(const char *s, size_t n);
int mbtowc(wchar_t *wc, const char *s, size_t n);
int wctomb(char *s, wchar_t wc);
size_t mbstowcs(wchar_t *dest, const char *src, size_t n);
size_t wcstombs(char *dest, const wchar_t *src, size_t n);

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
typedef struct { long long quot; long long rem; } lldiv_t;
long long llabs(long long j);
lldiv_t lldiv(long long numer, long long denom);
long long atoll(const char *s);
long long strtoll(const char *s, char **end, int base);
unsigned long long strtoull(const char *s, char **end, int base);
float strtof(const char *s, char **end);
long double strtold(const char *s, char **end);
void _Exit(int status);
#endif

#endif
