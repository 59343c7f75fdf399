#!/usr/bin/env python3
"""Generates a large translation unit made only of valid C99 declarations (a
header set written many times over with distinct names, plus the headers of
a small C library) and checks that kelp accepts it without any
message and with exit status 0."""
import subprocess
import sys

LIBRARY = r"""
typedef unsigned int size_t;
typedef int ptrdiff_t;
typedef unsigned short wchar_t;
typedef struct __file FILE;
typedef struct { int quot; int rem; } div_t;
typedef struct { long quot; long rem; } ldiv_t;
typedef char *va_list;
typedef long time_t;
struct tm { int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst; };
extern FILE *stdin, *stdout, *stderr;
extern int errno;
int printf(const char *restrict format, ...);
int fprintf(FILE *restrict stream, const char *restrict format, ...);
int sprintf(char *restrict s, const char *restrict format, ...);
int vprintf(const char *restrict format, va_list arg);
int scanf(const char *restrict format, ...);
int sscanf(const char *restrict s, const char *restrict format, ...);
FILE *fopen(const char *restrict filename, const char *restrict mode);
int fclose(FILE *);
size_t fread(void *restrict ptr, size_t size, size_t nmemb, FILE *restrict stream);
size_t fwrite(const void *restrict ptr, size_t size, size_t nmemb, FILE *restrict stream);
int fgetc(FILE *stream);
char *fgets(char *restrict s, int n, FILE *restrict stream);
int puts(const char *s);
void *malloc(size_t size);
void *calloc(size_t nmemb, size_t size);
void *realloc(void *ptr, size_t size);
void free(void *ptr);
void abort(void);
int atexit(void (*func)(void));
void exit(int status);
char *getenv(const char *name);
void *bsearch(const void *key, const void *base, size_t nmemb, size_t size,
              int (*compar)(const void *, const void *));
void qsort(void *base, size_t nmemb, size_t size, int (*compar)(const void *, const void *));
div_t div(int numer, int denom);
ldiv_t ldiv(long int numer, long int denom);
long long int llabs(long long int j);
double strtod(const char *restrict nptr, char **restrict endptr);
long double strtold(const char *restrict nptr, char **restrict endptr);
unsigned long int strtoul(const char *restrict nptr, char **restrict endptr, int base);
void *memcpy(void *restrict s1, const void *restrict s2, size_t n);
void *memset(void *s, int c, size_t n);
char *strcpy(char *restrict s1, const char *restrict s2);
size_t strlen(const char *s);
int strcmp(const char *s1, const char *s2);
char *strtok(char *restrict s1, const char *restrict s2);
void (*signal(int sig, void (*func)(int)))(int);
int raise(int sig);
time_t time(time_t *timer);
struct tm *localtime(const time_t *timer);
size_t strftime(char *restrict s, size_t maxsize, const char *restrict format, const struct tm *restrict timeptr);
double sin(double), cos(double), pow(double, double);
float sinf(float);
long double sinl(long double);
int isalpha(int c), isdigit(int c);
typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef _Bool bool_t;
"""

# One header of every declaration form; {n} makes its names distinct.
TEMPLATE = r"""
typedef int T{n};
typedef T{n} *PT{n};
typedef int (*fn{n})(int, char *);
typedef struct s{n} s{n};
struct s{n} {{ struct s{n} *next; PT{n} p; unsigned char c; long l; }};
union u{n} {{ int i; float f; char bytes[4]; struct {{ short lo, hi; }} w; }};
enum e{n} {{ A{n}, B{n} = 5, C{n}, }};
enum {{ ANON{n} = 3 }};
struct bits{n} {{ unsigned a:3, b:6; unsigned c:10; int d:2; int :0; unsigned e:1; unsigned :4; }};
struct flex{n} {{ int count; char data[]; }};
struct fwd{n};
struct fwd{n} *make{n}(void);
struct fwd{n} {{ int x; }};
union uf{n};
union uf{n} {{ int a; double b; }};
extern int x{n};
extern int x{n};
int x{n};
int tentative{n};
int tentative{n};
static int st{n};
static int st{n};
extern int st{n};
extern int arr{n}[];
int arr{n}[10];
extern int matrix{n}[3][4];
extern const char *const names{n}[];
int old{n}();
int old{n}(int, char *);
int proto{n}(int);
int proto{n}();
static int sfun{n}(void);
int sfun{n}(void);
extern int sfun{n}(void);
int v{n}(int first, ...);
int k{n}(void);
int a{n}[2], *pa{n}, fa{n}(int), (*pfa{n})(int);
int (*(*complex{n})(int))[10];
char (*(*x3_{n}[3])())[5];
void (*install{n}(int sig, void (*h)(int)))(int);
void cb{n}(void (*f)(int (*)(void), T{n}));
void g{n}(T{n});
void h{n}(T{n} T{n});
void arrays{n}(int a[static 10], int b[const], int c[*], int n, int d[n], int m[][4]);
fn{n} ops{n}[4];
PT{n} const *qual{n};
volatile unsigned char *port{n};
char *restrict rp{n};
_Bool flag{n};
long long ll{n}; unsigned long long ull{n}; long double ld{n};
signed char sc{n}; unsigned short us{n}; short int si{n}; long int li{n};
unsigned long int uli{n}; long long int lli{n}; unsigned u{n}; signed sg{n};
double long dl{n}; int long il{n}; int short is{n}; char signed cs{n};
inline int inl{n}(int);
static inline int sinl{n}(int);
typedef struct list{n} {{ struct list{n} *next; }} list{n};
list{n} *head{n};
struct nest{n} {{ int a; struct inner{n} {{ int b; }} in; union {{ int c; float d; }} un; }};
struct inner{n} innerv{n};
void protos{n}(struct ponly{n} *p);
extern int (*const cfp{n})(void);
extern const int ec{n};
"""

# Declarations with initializers and constant expressions.
INITIALIZED = r"""
enum ie{n} {{ IX{n} = 1 << 3, IY{n} = sizeof(int), IZ{n} = IX{n} + IY{n}, IW{n} = -1, IV{n} = (2 * 3) % 4 }};
int defined{n} = 5;
static const int table{n}[] = {{1, 2, 3}};
char str{n}[] = "abc";
struct ipt{n} {{ int x, y; }} origin{n} = {{ 0, 1 }}, pts{n}[2] = {{ {{1, 2}}, [1] = {{ .y = 3 }} }};
int *ptr{n} = &defined{n};
int counted{n}[sizeof(table{n}) / sizeof(table{n}[0])];
double dbl{n} = 1.5;
extern int later{n};
int *lp{n} = &later{n};
int big{n}[IZ{n}];
typedef char check{n}[sizeof(struct ipt{n}) == 4 ? 1 : -1];
const int ci{n} = 7;
int dims{n}[2][3] = {{ {{1, 2, 3}}, {{4, 5, 6}} }};
"""


def main():
    driver = sys.argv[1]
    parts = [LIBRARY] + [TEMPLATE.format(n=i) for i in range(150)] + [INITIALIZED.format(n=i) for i in range(50)]
    source = "\n".join(parts)
    with open("generated_headers.c", "w") as f:
        f.write(source)
    run = subprocess.run([driver, "-quiet", "-noasm", "generated_headers.c"], capture_output=True, timeout=300)
    err = run.stderr.decode("latin-1")
    if err or run.returncode != 0:
        print("exit status %d, messages:\n%s" % (run.returncode, err[:4000]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
