/* Calls without a prototype in scope pass their arguments as a prototyped
   call with the promoted argument types would, and an old-style definition
   receives its parameters as a prototyped one with the promoted parameter
   types would.  So unprototyped calls reach functions defined later,
   old-style definitions (also when a prototype is in scope), and functions
   called through pointers declared without a prototype.  Exits with the
   number of the first failed check, 0 when all pass.  The variants run it
   under the options that change the calling convention. */
typedef long long ll;
struct pt { int x; long y; char c; };

int twice();
long lsum();
ll llmix();
double dmix();
int promoted();
struct pt shift();
int pointers();
int kr_promoted();
ll kr_wide();
struct pt kr_struct();
int kr_proto(int, long, double);
int kr_char_proto(int c, int d);

int failed;
static void check(int ok, int id) { if (!ok && !failed) failed = id; }

static int near_int = 7;
static long near_long = -70000L;

/* Each group of calls has a function of its own, so that no frame grows
   large. */
static void scalars_before_definitions(void) {
  check(twice(21) == 42, 1);
  check(lsum(1, 70000L, 2) == 70003L, 2);
  check(llmix(0x100000000LL, 3, -5LL, 0x7000000000LL) == 0x100000000LL * 2 + 3 * 5 - -5 * 7 + 0x7000000000LL, 3);
  check(dmix(1.5, 4, 0.25) == 1.5 * 4 + 0.25, 4);
}

static void promotions_before_definitions(void) {
  char c = -5;
  unsigned char uc = 200;
  short s = -300;
  unsigned short us = 65000u;
  float f = 2.5f;
  check(promoted(c, uc, s, us, f) == -5 + 200 - 300 + 2 + 1, 5);
  check(promoted('a', (unsigned char)255, (short)1, (unsigned short)1, 0.5f) == 97 + 255 + 1 + 0 + 1, 6);
  check(kr_promoted(c, s, f, 40000L) == -5 - 300 + 2 + 4, 10);
  check(kr_wide((char)9, 0x123456789LL, 3.0f) == 0x123456789LL * 9 + 3, 11);
  check(later_undeclared(6, (char)7) == 13, 15);
}

static void aggregates_before_definitions(void) {
  struct pt p = {3, 100000L, 'q'}, q;
  q = shift(p, 10);
  check(q.x == 13 && q.y == 100010L && q.c == 'r', 7);
  check(pointers("abc", &near_int, &near_long) == 'b' + 7 + 1, 8);
  check(near_long == -69999L, 9);
  q = kr_struct(4, p);
  check(q.x == 7 && q.y == 400000L && q.c == 'q' + 4, 12);
}

/* Old-style definitions with a prototype in scope. */
static void prototyped_calls_of_old_style_definitions(void) {
  check(kr_proto(2, 30000L, 0.5) == 2 + 3 + 1, 13);
  check(kr_char_proto('A', 'b') == 'A' * 2 + 'b', 14);
}

int twice(int x) { return x + x; }
long lsum(int a, long b, int c) { return a + b + c; }
ll llmix(ll a, int b, ll c, ll d) { return a * 2 + b * 5 - c * 7 + d; }
double dmix(double a, int b, double c) { return a * b + c; }
/* The parameters have the promoted types of the arguments. */
int promoted(int c, int uc, int s, unsigned int us, double f) { return c + uc + s + (us == 65000u ? 2 : 0) + (f > 0.4 && f < 3.0 ? 1 : 0); }
struct pt shift(struct pt p, int dx) { p.x += dx; p.y += dx; p.c++; return p; }
int pointers(const char *s, int *i, long *l) { ++*l; return s[1] + *i + (*l == -69999L); }

int kr_promoted(c, s, f, l) char c; short s; float f; long l; { return c + s + (int)f + (int)(l / 10000); }
ll kr_wide(c, w, f) char c; ll w; float f; { return w * c + (int)f; }
struct pt kr_struct(n, p) int n; struct pt p; { p.x += n; p.y *= n; p.c += n; return p; }
int kr_proto(a, b, d) int a; long b; double d; { return a + (int)(b / 10000) + (d == 0.5); }
int kr_char_proto(c, d) char c; char d; { return c * 2 + d; }
int later_undeclared(int a, int b) { return a + b; }

/* Calls after the old-style definitions: their types still carry no
   prototype, so these calls are unprototyped too. */
static void calls_after_definitions(void) {
  float f = -1.5f;
  struct pt p = {-1, -2L, 'a'}, q;
  check(kr_promoted((char)100, (short)-1000, f, -20000L) == 100 - 1000 - 1 - 2, 16);
  check(kr_wide((char)-2, -7LL, 1.25f) == 14 + 1, 17);
  q = kr_struct(-3, p);
  check(q.x == -4 && q.y == 6L && q.c == 'a' - 3, 18);
}

/* Function pointers declared without a prototype. */
static void calls_through_pointers(void) {
  int (*fi)() = twice;
  ll (*fl)() = llmix;
  double (*fd)() = dmix;
  struct pt (*fs)() = shift;
  int (*fk)() = kr_promoted;
  struct pt p = {0, 0L, 'x'}, q;
  check(fi(-8) == -16, 19);
  check(fl(1LL, 1, 1LL, 1LL) == 2 + 5 - 7 + 1, 20);
  check(fd(2.0, 3, 0.5) == 6.5, 21);
  q = fs(p, -1);
  check(q.x == -1 && q.y == -1L && q.c == 'y', 22);
  check(fk((char)1, (short)2, 3.75f, 50000L) == 1 + 2 + 3 + 5, 23);
}

int main() {
  scalars_before_definitions();
  promotions_before_definitions();
  aggregates_before_definitions();
  prototyped_calls_of_old_style_definitions();
  calls_after_definitions();
  calls_through_pointers();
  return failed;
}
