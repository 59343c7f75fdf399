/* stdio.h: input and output on the simulator's host streams.
   stdin, stdout and stderr are the only streams (no files); output is written at
   once, one byte at a time, so nothing needs flushing. printf and its family know
   the conversions d i o u x X c s p n e E f g G and %%, the flags - + space # 0,
   width and precision (also *), and the length modifiers hh h l ll j z t L.
   For a call whose format is a string literal, kelp calls a smaller variant when the
   format needs less: __v0printf (no conversions at all), __v1printf (conversions
   without flags, width, precision or length modifiers), __v2printf (everything but
   the floating conversions); likewise for fprintf and sprintf. They are declared
   here so that the compiler sees them. The scanf family reads the conversions
   d i o u x X c s [ n p e f g and %% (no "inf" or "nan"). */
#ifndef _STDIO_H
#define _STDIO_H

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
#ifdef __SIZE_T_LONG
typedef unsigned long size_t;
#else
typedef unsigned int size_t;
#endif
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

/* The type of va_list (stdarg.h), which this header must not define itself. */
#ifndef __KELP_VA_LIST
#define __KELP_VA_LIST char *
#endif

#define EOF      (-1)
#define BUFSIZ   256
#define FOPEN_MAX 3
#define FILENAME_MAX 64
#define L_tmpnam 16
#define TMP_MAX  0
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

typedef struct __file {
    unsigned char __stream; /* 0 standard input, 1 standard output, 2 standard error */
    unsigned char __state;  /* end of input 1, error 2 */
    int __pushed;           /* the byte given back by ungetc, or EOF */
} FILE;

extern FILE __stdin, __stdout, __stderr;
#define stdin  (&__stdin)
#define stdout (&__stdout)
#define stderr (&__stderr)

int putchar(int c);
int puts(const char *s);
int getchar(void);

int fputc(int c, FILE *stream);
int putc(int c, FILE *stream);
int fputs(const char *s, FILE *stream);
int fgetc(FILE *stream);
int getc(FILE *stream);
char *fgets(char *s, int size, FILE *stream);
int ungetc(int c, FILE *stream);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);
int fflush(FILE *stream);
void perror(const char *prefix);
size_t fwrite(const void *data, size_t size, size_t count, FILE *stream);
size_t fread(void *data, size_t size, size_t count, FILE *stream);
void setbuf(FILE *stream, char *buffer);
int setvbuf(FILE *stream, char *buffer, int mode, size_t size);

/* There is no file system: fopen always fails, remove and rename too. */
FILE *fopen(const char *name, const char *mode);
int fclose(FILE *stream);
int remove(const char *name);
int rename(const char *old_name, const char *new_name);

int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *s, const char *format, ...);
int snprintf(char *s, size_t size, const char *format, ...);
int vprintf(const char *format, __KELP_VA_LIST args);
int vfprintf(FILE *stream, const char *format, __KELP_VA_LIST args);
int vsprintf(char *s, const char *format, __KELP_VA_LIST args);
int vsnprintf(char *s, size_t size, const char *format, __KELP_VA_LIST args);

int __v0printf(const char *format, ...);
int __v1printf(const char *format, ...);
int __v2printf(const char *format, ...);
int __v0fprintf(FILE *stream, const char *format, ...);
int __v1fprintf(FILE *stream, const char *format, ...);
int __v2fprintf(FILE *stream, const char *format, ...);
int __v0sprintf(char *s, const char *format, ...);
int __v1sprintf(char *s, const char *format, ...);
int __v2sprintf(char *s, const char *format, ...);

int scanf(const char *format, ...);
int fscanf(FILE *stream, const char *format, ...);
int sscanf(const char *s, const char *format, ...);
int vscanf(const char *format, __KELP_VA_LIST args);
int vfscanf(FILE *stream, const char *format, __KELP_VA_LIST args);
int vsscanf(const char *s, const char *format, __KELP_VA_LIST args);

#endif
