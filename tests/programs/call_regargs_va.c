/* A pointer fetched with va_arg through a va_list pointer is the first
   argument of a call whose later arguments already sit in argument
   registers: an int and a long long.  Reading the int through a pointer
   register pair must not let the va_arg fetch reuse the int's register. */
#include <stdarg.h>
#include <stdio.h>

struct conv { char c; int length; };

static void store(void *t, int len, long long v) {
  switch (len) {
    case 3: *(long *)t = (long)v; break;
    case 4: *(long long *)t = v; break;
    default: *(int *)t = (int)v; break;
  }
}

static void store3(void *t, long long v, int len, int extra) { store(t, len + extra, v); }

static int scan(const struct conv *s, va_list *args, long long value) {
  store(va_arg(*args, void *), s->length, value);
  store3(va_arg(*args, void *), value + 1, s->length, s->c - 'd');
  return 1;
}

static int outer(const struct conv *s, long long value, ...) {
  va_list ap;
  int r;
  va_start(ap, value);
  r = scan(s, &ap, value);
  va_end(ap);
  return r;
}

int main(void) {
  long r1 = 0, r2 = 0;
  long long q1 = 0, q2 = 0;
  int i1 = 0, i2 = 0;
  struct conv s = {'d', 3};
  long n = 0;
  outer(&s, 123456789LL, &r1, &r2);
  s.length = 4;
  outer(&s, 0x123456789abcLL, &q1, &q2);
  s.length = 1;
  outer(&s, 70000LL, &i1, &i2);
  printf("%ld %ld\n", r1, r2);
  printf("%lld %lld\n", q1, q2);
  printf("%d %d\n", i1, i2);
  /* the library's own conversions take the same path */
  sscanf("123456789 -98765432101", "%ld %lld", &n, &q1);
  printf("%ld %lld\n", n, q1);
  return 0;
}
